// Start-up reader of the presets file: the default font line and the sheet and
// plate sets, each set kept as its name and its record text.
#include "foundation/module1.h"
#include "foundation/presets_file.h"
#include "foundation/text_file.h"

namespace Module1 {

void scan_defaults() {
    // Re-reading must not double the plate sets either.
    clear_sets();
    if (defaults_folder.empty()) return;
    std::string content;
    const text_read result = read_text_file(defaults_folder, content);
    if (result == text_read::missing) return;
    if (result == text_read::unreadable) {
        msg_box("Unable to open defaults folder");
        return;
    }
    default_font.clear();
    default_style.clear();
    default_size = 10;
    presets_file::parse_text(content).install();
}

} // namespace Module1
