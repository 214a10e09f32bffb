// Opening any bytes as an input PDF through the PDF layer: refused or read,
// never a crash. A readable input is also imported, turned, placed and written.
#include "foundation/pdf/pdf_document.h"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// A folder in TMPDIR for one input and its output, removed with them when
// the input is done: libFuzzer ends its runs by paths that run no cleanup of
// ours (a time limit, an interrupt), so nothing may outlive one input.
struct input_folder {
    std::string path;
    input_folder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "tessarin-fuzz-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path = pattern;
    }
    ~input_folder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    input_folder(const input_folder&) = delete;
    input_folder& operator=(const input_folder&) = delete;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const input_folder folder;
    if (folder.path.empty()) return 0;
    const std::string in = folder.path + "/in.pdf";
    FILE* f = std::fopen(in.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    static pdf_document doc;
    try {
        doc.create_new_pdf(folder.path + "/out.pdf");
        doc.open_import_file(in);
        int pages = doc.get_in_page_count();
        for (int p = 1; p <= pages && p <= 4; ++p) {
            for (int b = 0; b <= 4; ++b) doc.get_in_bbox(p, b);
            pdf_template t = doc.rotate_template(doc.import_page(p), doc.get_in_orientation(p));
            doc.append();
            doc.place_template(t, 10, 10, doc.template_width(t), doc.template_height(t));
        }
        if (pages > 0) doc.close_file(); // reads the copied page data
    } catch (const pdf_error&) {}
    doc.free_pdf(); // closes the input before its folder goes
    return 0;
}
