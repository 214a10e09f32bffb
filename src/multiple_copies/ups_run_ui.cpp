// The ups window's part of a run: the size checks, the engine that the
// imposition mode calls for, and the summary.
#include "multiple_copies/ups_window.h"

#include "foundation/module1.h"
#include "foundation/widgets/color_picker.h"
#include "foundation/widgets/measure.h"
#include "imposition/run_checks.h"
#include "multiple_copies/ups_engine.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

namespace tessarin::multiple_copies {

// settings() hands this list to read_settings, which passes each control's name and value to
// set_job_setting, so every objectName here must match a job setting. Of the two cut-mark colour
// controls only the cut_mark_color field is listed and read, not the picker above it.
std::vector<QWidget*> ups::setting_controls() const {
    return {
        sh_wd,       sh_ht,         prt_wd,  prt_ht,       rows,         columns,        xg,           yg,
        left_margin, bottom_margin, bleed,   bleed_length, bleed_offset, cut_mark_color, fold_h,       fold_v,
        s_margin,    t_margin,      opa_dia, w_margin,     job_desc,     job_desc_size,  cut_marks,    inner,
        duplex,      flip_back,     head,    auto_rotate,  centre_page,  equal_margins,  sheet_centre, opa,
        lmark,       turn,          tumble,  fill_blanks};
}

// Every setting is the control of the same name.
job_settings ups::settings() const {
    job_settings s;
    // The unit comes from the preference, not from a control, and is set before any length setting
    // is read.
    s.unit = Module1::pref_unit;
    read_settings(setting_controls(), [&](const std::string& name, const std::string& value) {
        set_job_setting(s, name, value);
    });
    return s;
}

bool ups::size_check() { return passes(imposition::size_check_message(settings())); }

bool ups::start_check() { return size_check(); }

bool ups::run_check() { return passes(imposition::run_check_message(settings())); }

bool ups::impose(job_observer& observer) {
    const job_settings js = settings();
    ups_engine engine;
    bool ok;
    // Work and Turn wins when both turn and tumble are ticked; with neither, the plain layout is
    // written.
    if (js.turn)
        ok = engine.write_turn(js, pdf_in, observer);
    else if (js.tumble)
        ok = engine.write_tumble(js, pdf_in, observer);
    else
        ok = engine.write_pdf(js, pdf_in, observer);
    // pdf_out is taken even when the engine fails, but the grid only on success, so after a
    // failure ocol and orow still hold the previous good run's grid.
    pdf_out = engine.pdf_out;
    if (ok) {
        ocol = engine.ocol;
        orow = engine.orow;
    }
    return ok;
}

// One entry names the output file and its grid, e.g. "cards.pdf file created with 3 columns and 2
// rows."; any other count, 0 included, gives only "N files imposed.".
std::string ups::summary(std::size_t entries, int) const {
    if (entries == 1)
        return QFileInfo(QString::fromStdString(pdf_out)).fileName().toStdString() + " file created with " +
               std::to_string(ocol) + " columns and " + std::to_string(orow) + " rows.";
    return std::to_string(entries) + " files imposed.";
}

} // namespace tessarin::multiple_copies
