// Starting and running jobs from the ups window: drops and the file chooser,
// the size checks, one engine call per file, the summary and the result.
#include "multiple_copies/ups_window.h"

#include "foundation/dialogs.h"
#include "foundation/file_types.h"
#include "foundation/module1.h"
#include "foundation/widgets/measure.h"
#include "imposition/run_checks.h"
#include "multiple_copies/action_button_ui.h"
#include "multiple_copies/ups_engine.h"
#include "shell/help_window.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

using tessarin::multiple_copies::job_settings;
using tessarin::multiple_copies::ups_engine;

namespace {

std::string text_of(const QLineEdit* field) { return field->text().toStdString(); }

} // namespace

// Every setting is the control of the same name.
job_settings ups::settings() const {
    job_settings s;
    s.unit = Module1::pref_unit;
    for (const QLineEdit* f : findChildren<QLineEdit*>())
        if (!f->objectName().isEmpty()) set_job_setting(s, f->objectName().toStdString(), text_of(f));
    for (const QCheckBox* b : findChildren<QCheckBox*>())
        set_job_setting(s, b->objectName().toStdString(), Module1::one_zero(b->isChecked()));
    return s;
}

// One job at a time in the whole program.
bool ups::can_start() const { return !running_ && !Module1::job_running(); }

bool ups::size_check() {
    const std::string problem = tessarin::imposition::size_check_message(settings());
    if (!problem.empty()) dialogs().message(problem);
    return problem.empty();
}

void ups::action_button_DropObject(const QStringList& files) {
    action_button->set_caption_color(drop_button::idle_color);
    if (!can_start() || !size_check()) return;
    Module1::files.clear();
    for (const QString& f : files) Module1::files.push_back(f.toStdString());
    do_action();
}

void ups::action_button_Action() {
    if (!can_start() || !size_check()) return;
    const std::vector<std::string> chosen = dialogs().choose_open_files(
        "Select PDF files to be modified", FileTypes1::Pdf().name + ";",
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString());
    if (chosen.empty()) return;
    Module1::files = chosen;
    do_action();
}

// The help window is modal: the window waits here until it is closed.
void ups::help_button_Action() {
    QPointer<help_window> help = help_window::show_help("help_ups");
    if (!help) return;
    help->hide();
    help->setWindowModality(Qt::ApplicationModal);
    help->show();
    QEventLoop wait;
    connect(help, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
}

void ups::set_idle() {
    action_button->setText("Impose Pages");
    action_button->set_caption_color(drop_button::idle_color);
    action_button->repaint();
    progress->setValue(0);
    progress->hide();
}

void ups::do_action() {
    if (const std::string problem = tessarin::imposition::run_check_message(settings()); !problem.empty()) {
        dialogs().message(problem);
        return;
    }
    if (!can_start()) return;
    running_ = true;
    struct run_end {
        bool& flag;
        ~run_end() { flag = false; }
    } end_of_run{running_};

    // The list may be refilled by another window while this run yields.
    const std::vector<std::string> list = Module1::files;
    button_observer observer(action_button, progress);
    for (std::size_t i = 0; i < list.size(); ++i) {
        pdf_in = list[i];
        pdf_file->setText("");
        if (pdf_in.empty()) return;
        pdf_file->setText(QFileInfo(QString::fromStdString(pdf_in)).fileName());
        pdf_file->repaint();

        const job_settings js = settings();
        ups_engine engine;
        bool ok;
        if (js.turn)
            ok = engine.write_turn(js, pdf_in, observer);
        else if (js.tumble)
            ok = engine.write_tumble(js, pdf_in, observer);
        else
            ok = engine.write_pdf(js, pdf_in, observer);
        pdf_out = engine.pdf_out;
        if (!ok) {
            set_idle();
            return;
        }
        ocol = engine.ocol;
        orow = engine.orow;
        if (i + 1 == list.size()) {
            if (list.size() == 1)
                dialogs().message(QFileInfo(QString::fromStdString(pdf_out)).fileName().toStdString() +
                                  " file created with " + std::to_string(ocol) + " columns and " +
                                  std::to_string(orow) + " rows.");
            else
                dialogs().message(std::to_string(list.size()) + " files imposed.");
        }
        set_idle();
    }
    pdf_file->setText("");
    if (Module1::view_imposed && !pdf_out.empty() && QFileInfo::exists(QString::fromStdString(pdf_out)))
        dialogs().open_in_default_app(pdf_out);
}

void ups::Event_Close() {
    auto& open = Module1::openwindows;
    const auto it = std::find(open.begin(), open.end(), "ups");
    if (it != open.end()) open.erase(it);
    help_window::close_help("help_ups");
}
