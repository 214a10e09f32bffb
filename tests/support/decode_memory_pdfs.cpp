#include "support/decode_memory_pdfs.h"

#include "support/hostile_pdfs.h"

namespace test_support {

const char* chain_in_name(chain_in where) {
    switch (where) {
    case chain_in::glyph:
        return "a glyph";
    case chain_in::contents_array:
        return "a /Contents array";
    case chain_in::appearance:
        return "an appearance";
    }
    return "";
}

std::string predictor_chain(int filters, std::uint32_t row) {
    std::string names, parms;
    for (int i = 0; i < filters; ++i) {
        names += " /FlateDecode";
        parms += " << /Predictor 12 /Columns " + std::to_string(row) + " >>";
    }
    return "/Filter [" + names + " ] /DecodeParms [" + parms + " ]";
}

std::string predictor_chain_pdf(chain_in where, int filters, std::uint32_t row) {
    const auto chained = [&](const std::string& draws, const std::string& entries) {
        std::string data = draws;
        for (int i = 0; i < filters; ++i) data = deflate(std::string(1, '\0') + data); // PNG type 0: as it is
        return stream_object(data, entries + " " + predictor_chain(filters, row));
    };
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] ";
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"};
    switch (where) {
    case chain_in::glyph:
        objects.push_back(page + "/Resources << /Font << /T 5 0 R >> >> /Contents 4 0 R >>");
        objects.push_back(stream_object("BT /T 100 Tf 50 50 Td (a) Tj ET"));
        objects.push_back("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] "
                          "/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a 6 0 R >> "
                          "/Encoding << /Type /Encoding /Differences [97 /a] >> "
                          "/FirstChar 97 /LastChar 97 /Widths [1000] >>");
        objects.push_back(chained("1000 0 d0 0 0 1000 1000 re f", ""));
        break;
    case chain_in::contents_array:
        objects.push_back(page + "/Resources << >> /Contents [4 0 R] >>");
        objects.push_back(chained("0 0 1 rg 50 50 100 100 re f", ""));
        break;
    case chain_in::appearance:
        objects.push_back(page + "/Resources << >> /Contents 4 0 R /Annots [5 0 R] >>");
        objects.push_back(stream_object("0 g 10 10 5 5 re f"));
        objects.push_back("<< /Type /Annot /Subtype /Stamp /Rect [50 50 150 150] /F 4 /AP << /N 6 0 R >> >>");
        objects.push_back(
            chained("1 0 0 rg 0 0 100 100 re f", "/Type /XObject /Subtype /Form /BBox [0 0 100 100]"));
        break;
    }
    return raw_pdf(objects);
}

std::string drawn_field_pdf(std::uint64_t decoded_size) {
    return raw_pdf({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /NeedAppearances true "
                    "/DR << /Font << /Helv 6 0 R >> >> >> >>",
                    "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> /Contents 4 0 R "
                    "/Annots [5 0 R] >>",
                    stream_object("0 g 10 10 5 5 re f"),
                    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (hello) /F 4 /P 3 0 R "
                    "/Rect [20 80 180 120] /DA (/Helv 12 Tf 0 g) /AP << /N 7 0 R >> >>",
                    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                    stream_object(deflate(deflate_blanks(decoded_size)),
                                  "/Type /XObject /Subtype /Form /BBox [0 0 160 40] /Resources << >> "
                                  "/Filter [/FlateDecode /FlateDecode]")});
}

} // namespace test_support
