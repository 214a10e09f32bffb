// The single-copy window's part of a run: the settings handed to the engine,
// the size checks, one engine call per file and the summary. A failed file
// does not stop the run.
#include "single_copy/single_copy_window.h"

#include "foundation/dialogs.h"
#include "foundation/module1.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/measure.h"
#include "imposition/run_checks.h"
#include "single_copy/job_settings.h"
#include "single_copy/single_copy_engine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <exception>

namespace tessarin::single_copy {

std::vector<QWidget*> single_copy::setting_controls() const {
    return {sh_wd,        sh_ht,
            prt_wd,       prt_ht,
            rows,         columns,
            xg,           yg,
            left_margin,  bottom_margin,
            bleed,        bleed_length,
            bleed_offset, cut_mark_color,
            fold_h,       fold_v,
            s_margin,     t_margin,
            opa_dia,      w_margin,
            job_desc,     job_desc_size,
            job_location, layout,
            cut_marks,    inner,
            duplex,       flip_back,
            cut_stack,    auto_rotate,
            centre_page,  equal_margins,
            sheet_centre, opa,
            lmark};
}

// Every setting is the control of the same name; the rotation box's caption
// is its mode. Lengths are in the unit the window opened with.
job_settings single_copy::settings() const {
    job_settings s;
    s.unit = unit_;
    read_settings(setting_controls(), [&](const std::string& name, const std::string& value) {
        set_job_setting(s, name, value);
    });
    s.auto_rotate_caption = auto_rotate->text().toStdString();
    return s;
}

bool single_copy::start_check() { return passes(imposition::size_check_message(settings())); }

// The shared checks, then every gutter entry a length.
bool single_copy::run_check() { return passes(tessarin::single_copy::run_check_message(settings())); }

bool single_copy::impose(job_observer& observer) {
    const job_settings js = settings();
    single_copy_engine engine;
    bool ok = false;
    try {
        ok = engine.write_pdf(js, pdf_in, observer);
    } catch (const std::exception&) {
        // The engine ends its own failures; this is the last guard of the loop.
        const std::string out = imposition::engine_frame::output_name(pdf_in, "_single.pdf");
        dialogs().message("Unable to write " +
                          QFileInfo(QString::fromStdString(out)).fileName().toStdString() + ".");
    }
    pdf_out = engine.pdf_out;
    return ok;
}

std::string single_copy::summary(std::size_t entries, int written) const {
    if (entries == 1 || written == 1)
        return "Imposed PDF " + QFileInfo(QString::fromStdString(pdf_out)).fileName().toStdString() +
               " created.";
    return std::to_string(written) + " files imposed for single copy.";
}

} // namespace tessarin::single_copy
