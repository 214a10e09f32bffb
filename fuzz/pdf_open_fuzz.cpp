// Opening any bytes as an input PDF through the PDF layer: refused or read,
// never a crash. A readable input is also imported, turned, placed and written.
#include "foundation/pdf/pdf_document.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        char pattern[] = "/tmp/tessarin-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    const std::string in = folder + "/in.pdf";
    FILE* f = std::fopen(in.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    static pdf_document doc;
    try {
        doc.create_new_pdf(folder + "/out.pdf");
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
    doc.free_pdf();
    return 0;
}
