/*
 * Start-up helpers that need no window: making the data folder, building and writing a minimal
 * one-page PDF, composing the title and choosing a default font from the PDF layer's families.
 * None of them keeps any state.
 */
#include "shell/startup.h"

#include "foundation/module1.h"
#include "foundation/pdf/pdf_document.h"
#include "foundation/pdf/pdf_fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace shell {

// The result of mkpath is not relied on; the final isDir check decides, so a file in the way gives
// false.
bool make_app_folder(const std::string& path) {
    if (path.empty()) return false;
    const QString p = QString::fromStdString(path);
    if (!QFileInfo::exists(p)) QDir().mkpath(p);
    return QFileInfo(p).isDir();
}

std::string start_pdf_bytes() {
    // Lines end in CR; xref entries are exactly 20 bytes, so they end in CR LF.
    const char* objects[] = {
        "1 0 obj\r<< /Type /Catalog /Pages 2 0 R >>\rendobj\r",
        "2 0 obj\r<< /Type /Pages /Kids [3 0 R] /Count 1 >>\rendobj\r",
        "3 0 obj\r<< /Type /Page /Parent 2 0 R /MediaBox [0.0 0.0 595.28 841.89] /Contents [] >>\rendobj\r",
    };
    std::string pdf = "%PDF-1.5\r";
    std::string xref = "xref\r0 4\r0000000000 65535 f\r\n";
    for (const char* object : objects) {
        // An object's offset is the byte length written before it; the first is 9, the length of
        // "%PDF-1.5\r".
        std::string offset = std::to_string(pdf.size());
        // The offset is padded with zeros to ten digits, so 9 becomes "0000000009".
        xref += std::string(10 - offset.size(), '0') + offset + " 00000 n\r\n";
        pdf += object;
    }
    // startxref must point at the xref keyword, so its offset is taken after the last object and
    // before the xref text is appended.
    const std::string startxref = std::to_string(pdf.size());
    pdf += xref;
    pdf += "trailer\r<< /Size 4 /Root 1 0 R >>\rstartxref\r" + startxref + "\r%%EOF";
    return pdf;
}

bool write_start_pdf(const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const std::string bytes = start_pdf_bytes();
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::string window_title(const std::string& product, const std::string& stage, const std::string& version) {
    // The stage is compared ignoring case, so "Final" also gives the title without "Beta".
    const bool final_release = Module1::equals_ci(stage, "final");
    return product + (final_release ? " Utilities - Version : " : " Utilities - Beta Version : ") + version;
}

std::string fallback_font(const std::vector<std::string>& installed) {
    // Helvetica, Arial and Courier are tried in that order; an empty result means none of them is
    // bound.
    if (std::string bound = pdf_font_binding({"Helvetica", "Arial", "Courier"}, installed); !bound.empty())
        return bound;
    // Without any installed font the PDF layer's own fallback face serves.
    return installed.empty() ? std::string("Helvetica") : installed.front();
}

std::vector<std::string> installed_fonts() {
    // The families the PDF layer can embed, so that every listed face prints as chosen.
    std::vector<std::string> names = pdf_font_families();
    // Names are compared as lowercase copies, so "arial" sorts before "Courier"; std::sort is not
    // stable, so names equal apart from case keep no fixed order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return Module1::lower(a) < Module1::lower(b);
    });
    return names;
}

} // namespace shell
