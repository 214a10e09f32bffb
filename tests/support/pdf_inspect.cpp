// Reads back PDFs for tests through three routes. qpdf_check runs the qpdf program as a child
// process and collects its output. Small qpdf helpers open a file to count pages, fetch boxes and
// decode content, and a content-stream interpreter turns a page's operators into placements,
// strokes, fills, texts and clips in page space. Poppler extracts text and renders pages to
// pixels. Each query opens the file afresh, so calls are independent and the page numbers given
// are 1-based.
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#include "support/pdf_inspect.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// posix_spawn takes the environment explicitly, so the child gets the test process's own
// variables, PATH and TMPDIR included.
extern char** environ;

namespace test_support {

check_result qpdf_check(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error both go into the pipe's write end, so one read loop
    // gathers everything qpdf prints, in the order it was written.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    // The child does not need the read end.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string exe = QPDF_EXECUTABLE, check = "--check";
    char* argv[] = {exe.data(), check.data(), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copy of the write end before reading. Otherwise read would never see
    // end-of-file once qpdf exits, and the loop would hang.
    close(fds[1]);
    check_result result;
    // When the program cannot start, exit_code stays -1 and ok stays false, and the output says
    // why.
    if (rc != 0) {
        close(fds[0]);
        result.output = "cannot start " + exe;
        return result;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal leaves exit_code at -1, so ok is false.
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    result.ok = result.exit_code == 0;
    return result;
}

namespace {

struct opened {
    QPDF q;
    std::vector<QPDFPageObjectHelper> pages;
    explicit opened(const std::string& path) {
        // Warnings about damaged input are not printed. Pages still come back in page-tree order
        // as qpdf resolves them.
        q.setSuppressWarnings(true);
        q.processFile(path.c_str());
        pages = QPDFPageDocumentHelper(q).getAllPages();
    }
    QPDFPageObjectHelper& page(int n) {
        // Pages are numbered from 1, and anything outside 1..count is rejected before indexing.
        if (n < 1 || n > static_cast<int>(pages.size())) throw std::runtime_error("no such page");
        return pages[static_cast<size_t>(n - 1)];
    }
};

} // namespace

int page_count(const std::string& path) { return static_cast<int>(opened(path).pages.size()); }

std::array<double, 4> media_box(const std::string& path, int page) {
    opened o(path);
    // The lookup climbs the page tree, so a box written only on a /Pages ancestor is found too.
    auto r = o.page(page).getAttribute("/MediaBox", false).getArrayAsRectangle();
    return {r.llx, r.lly, r.urx, r.ury};
}

std::string page_content(const std::string& path, int page) {
    opened o(path);
    QPDFObjectHandle contents = o.page(page).getObjectHandle().getKey("/Contents");
    std::vector<QPDFObjectHandle> streams;
    // /Contents may be a single stream or an array of them. Array items that are not streams are
    // skipped, and a missing /Contents yields "".
    if (contents.isArray())
        streams = contents.getArrayAsVector();
    else if (contents.isStream())
        streams.push_back(contents);
    std::string all;
    for (auto& s : streams) {
        if (!s.isStream()) continue;
        // Generalized decoding removes the common filters such as FlateDecode, so tests compare
        // operators, not compressed bytes.
        auto buf = s.getStreamData(qpdf_dl_generalized);
        // A newline goes between streams so that an operator ending one stream cannot fuse with a
        // token starting the next.
        if (!all.empty()) all += '\n';
        all.append(reinterpret_cast<const char*>(buf->getBuffer()), buf->getSize());
    }
    return all;
}

int count_objects(const std::string& path, const std::string& key, const std::string& name) {
    opened o(path);
    int n = 0;
    for (QPDFObjectHandle obj : o.q.getAllObjects()) {
        // A stream is matched through its dictionary, so form XObjects count as well as plain
        // dictionaries.
        QPDFObjectHandle dict = obj.isStream() ? obj.getDict() : obj;
        if (dict.isDictionary() && dict.getKey(key).isNameAndEquals(name)) ++n;
    }
    return n;
}

// ---- content-stream operators ------------------------------------------------

matrix matrix::then(const matrix& o) const {
    // The product this × o in PDF's row-vector convention: a point goes through this first, then
    // o. With this = translate(10, 0) and o = scale 2, the result has a = d = 2 and e = 20, so (0,
    // 0) lands at (20, 0).
    return {a * o.a + b * o.c, a * o.b + b * o.d,       c * o.a + d * o.c,
            c * o.b + d * o.d, e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
}

std::array<double, 2> matrix::apply(double x, double y) const {
    // PDF maps x' = a·x + c·y + e and y' = b·x + d·y + f.
    return {a * x + c * y + e, b * x + d * y + f};
}

namespace {

struct gstate {
    matrix ctm;
    // Colours start as CMYK black (0, 0, 0, 1) and the line width as 1, so paint that comes before
    // any k, K or w is reported with those values.
    cmyk fill{0, 0, 0, 1}, stroke{0, 0, 0, 1};
    double width = 1;
    std::string font;
};

// Interprets the operators qpdf's tokenizer hands over one object at a time. Operands pile up
// until an operator arrives, which is recorded, executed against the current graphics state and
// then clears them. Path points are transformed by the CTM in force when each point is added, so
// every geometry result is in page space.
class content_parser : public QPDFObjectHandle::ParserCallbacks {
public:
    content_ops ops;

    void handleObject(QPDFObjectHandle obj) override {
        if (!obj.isOperator()) {
            operands.push_back(obj);
            return;
        }
        std::string op = obj.getOperatorValue();
        ops.operators.push_back(op);
        run(op);
        operands.clear();
    }
    void handleEOF() override {}

private:
    std::vector<QPDFObjectHandle> operands;
    std::vector<gstate> stack;
    gstate gs;
    std::vector<std::vector<std::array<double, 2>>> path; // subpaths, page space
    std::vector<std::array<double, 2>> all_points;
    bool pending_clip = false;

    // An operand that is missing or not a number reads as 0, so malformed operators still produce
    // a result instead of stopping the parse.
    double n(size_t i) {
        return i < operands.size() && operands[i].isNumber() ? operands[i].getNumericValue() : 0;
    }
    cmyk color4() { return {n(0), n(1), n(2), n(3)}; }
    void add_point(double x, double y, bool start) {
        auto p = gs.ctm.apply(x, y);
        // A new subpath starts on m and re, and also when a path begins without m, so segments are
        // never drawn across subpaths.
        if (start || path.empty()) path.emplace_back();
        path.back().push_back(p);
        all_points.push_back(p);
    }
    void stroke() {
        // Each consecutive pair of points in a subpath gives one segment. A subpath with a single
        // point gives none, and curve control points are joined as if they were straight lines.
        for (const auto& sub : path)
            for (size_t i = 1; i < sub.size(); ++i)
                ops.segments.push_back(
                    {sub[i - 1][0], sub[i - 1][1], sub[i][0], sub[i][1], gs.stroke, gs.width});
    }
    void fill(bool even_odd) {
        if (all_points.empty()) return;
        // The box covers every point added since the path began, across all subpaths and including
        // curve control points.
        filled_path f{all_points[0][0], all_points[0][1], all_points[0][0],
                      all_points[0][1], gs.fill,          even_odd};
        for (const auto& p : all_points) {
            f.left = std::min(f.left, p[0]);
            f.right = std::max(f.right, p[0]);
            f.bottom = std::min(f.bottom, p[1]);
            f.top = std::max(f.top, p[1]);
        }
        ops.fills.push_back(f);
    }
    void close_subpath() {
        // The first point is repeated at the end, so stroking the closed subpath also draws the
        // closing edge.
        if (!path.empty() && !path.back().empty()) path.back().push_back(path.back().front());
    }
    void end_path() {
        // W only marks the current path. The clip is recorded here, when the path is painted or
        // ended with n, as PDF applies it. A clip on an empty path adds to the count but adds no
        // box.
        if (pending_clip && !all_points.empty()) {
            std::array<double, 4> b{all_points[0][0], all_points[0][1], all_points[0][0], all_points[0][1]};
            for (const auto& p : all_points) {
                b[0] = std::min(b[0], p[0]);
                b[1] = std::min(b[1], p[1]);
                b[2] = std::max(b[2], p[0]);
                b[3] = std::max(b[3], p[1]);
            }
            ops.clip_boxes.push_back(b);
        }
        path.clear();
        all_points.clear();
        if (pending_clip) ++ops.clips;
        pending_clip = false;
    }

    void run(const std::string& op) {
        if (op == "q") {
            // The whole state is saved, CTM, colours, width and font, and a later Q restores it.
            stack.push_back(gs);
        } else if (op == "Q") {
            // An unmatched Q leaves the state unchanged instead of failing.
            if (!stack.empty()) {
                gs = stack.back();
                stack.pop_back();
            }
        } else if (op == "cm") {
            matrix m{n(0), n(1), n(2), n(3), n(4), n(5)};
            ops.cms.push_back(m);
            // The new matrix goes before the current CTM. After "2 0 0 2 0 0 cm" and then "1 0 0 1
            // 10 0 cm", the point (0, 0) becomes (10, 0) and then (20, 0).
            gs.ctm = m.then(gs.ctm);
        } else if (op == "Do") {
            std::string name = operands.empty() ? "" : operands[0].getName();
            // The leading slash is dropped, so /T1 is recorded as "T1" along with the CTM in
            // force.
            ops.placements.push_back({name.empty() ? name : name.substr(1), gs.ctm});
        } else if (op == "k") {
            gs.fill = color4();
        } else if (op == "K") {
            gs.stroke = color4();
        } else if (op == "w") {
            gs.width = n(0);
        } else if (op == "m") {
            add_point(n(0), n(1), true);
        } else if (op == "l") {
            add_point(n(0), n(1), false);
        } else if (op == "c") {
            add_point(n(0), n(1), false);
            add_point(n(2), n(3), false);
            add_point(n(4), n(5), false);
        } else if (op == "v" || op == "y") {
            add_point(n(0), n(1), false);
            add_point(n(2), n(3), false);
        } else if (op == "h") {
            close_subpath();
        } else if (op == "re") {
            double x = n(0), y = n(1), w = n(2), h = n(3);
            // A rectangle becomes its own closed subpath of four corners, each transformed by the
            // CTM.
            add_point(x, y, true);
            add_point(x + w, y, false);
            add_point(x + w, y + h, false);
            add_point(x, y + h, false);
            close_subpath();
        } else if (op == "S" || op == "s") {
            if (op == "s") close_subpath();
            stroke();
            end_path();
        } else if (op == "f" || op == "F" || op == "f*") {
            fill(op == "f*");
            end_path();
        } else if (op == "B" || op == "B*" || op == "b" || op == "b*") {
            if (op[0] == 'b') close_subpath();
            // Only B* and b* have two-character names, so length 2 selects the even-odd rule. The
            // fill is recorded before the stroke, as it is painted.
            fill(op.size() == 2);
            stroke();
            end_path();
        } else if (op == "n") {
            end_path();
        } else if (op == "W" || op == "W*") {
            pending_clip = true;
        } else if (op == "Tf") {
            gs.font = operands.empty() || !operands[0].isName() ? "" : operands[0].getName().substr(1);
        } else if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
            // The last operand is the string for all four operators, including ", whose first two
            // operands are spacings. It is kept as written, e.g. "(Page 1)".
            if (!operands.empty()) ops.texts.push_back({operands.back().unparse(), gs.font, gs.fill});
        }
    }
};

} // namespace

std::string drawing_steps(const content_ops& ops) {
    std::string steps;
    for (const std::string& op : ops.operators) {
        // A stroke counts as a centre line while only centre lines have come before it, and as
        // marks after anything else. S, S, BT, Do, S gives "LLTCM". Operators other than these
        // four are skipped.
        if (op == "S")
            steps += steps.empty() || steps.back() == 'L' ? "L" : "M";
        else if (op == "BT")
            steps += 'T';
        else if (op == "Do")
            steps += 'C';
        else if (op == "f*")
            steps += 'D';
    }
    return steps;
}

content_ops parse_content(const std::string& content) {
    QPDF q;
    // The stream needs a document to belong to, and an empty one is enough to host it.
    q.emptyPDF();
    content_parser parser;
    QPDFObjectHandle::parseContentStream(q.newStream(content), &parser);
    return parser.ops;
}

// ---- poppler -----------------------------------------------------------------

namespace {

std::unique_ptr<poppler::document> load(const std::string& path) {
    // A file that cannot be opened or parsed comes back as a null document and becomes an
    // exception here.
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    if (!doc) throw std::runtime_error("poppler cannot open " + path);
    return doc;
}

} // namespace

std::string page_text(const std::string& path, int page) {
    auto doc = load(path);
    // Poppler counts pages from 0 and returns null for a page that does not exist.
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (!p) throw std::runtime_error("no such page");
    // An empty rectangle asks for the whole page, and physical layout keeps the text in the order
    // it appears on the page.
    auto bytes = p->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
    return std::string(bytes.begin(), bytes.end());
}

struct rendered_page::impl {
    poppler::image image;
    double dpi = 72;
};

rendered_page::rendered_page(const std::string& path, int page, double dpi) : d(std::make_unique<impl>()) {
    auto doc = load(path);
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (!p) throw std::runtime_error("no such page");
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_argb32);
    d->image = renderer.render_page(p.get(), dpi, dpi);
    // The resolution is kept so that pixel() can convert points into pixel positions.
    d->dpi = dpi;
    if (!d->image.is_valid()) throw std::runtime_error("poppler cannot render " + path);
}

rendered_page::~rendered_page() = default;

int rendered_page::width() const { return d->image.width(); }
int rendered_page::height() const { return d->image.height(); }

rgb rendered_page::pixel(double x, double y) const {
    // Points become pixels at dpi/72 per point, and rows are flipped because the image starts at
    // the top. At 36 dpi on a page 421 pixels high, (10, 10) gives column 5 and row 415.
    int px = static_cast<int>(std::floor(x * d->dpi / 72));
    int py = d->image.height() - 1 - static_cast<int>(std::floor(y * d->dpi / 72));
    // A coordinate off the page reads the nearest edge pixel rather than memory outside the image.
    px = std::clamp(px, 0, d->image.width() - 1);
    py = std::clamp(py, 0, d->image.height() - 1);
    auto* row = reinterpret_cast<const unsigned char*>(d->image.const_data()) +
                static_cast<size_t>(py) * static_cast<size_t>(d->image.bytes_per_row());
    const unsigned char* p = row + 4 * px; // argb32 is stored little-endian: B G R A
    return {p[2], p[1], p[0]};
}

} // namespace test_support
