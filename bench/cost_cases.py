#!/usr/bin/env python3
"""Inputs whose cost grows with the paths through them or with pages times
something the input holds once, and the job runner's time and memory on them.

    cost_cases.py OUTDIR [--size small|large] [--only NAME,...] [--no-check]
                  [--job TESSARIN_JOB [--runs N] [--timeout S] [--memory MB] [--timer 'PREFIX']
                   | --print TESSARIN_JOB]

Writes each case as OUTDIR/NAME.pdf (checked with `qpdf --check` unless
--no-check) and a settings file for the single-copy module, which imports
every page once. With --job it runs every case through that job runner and
prints its wall time and peak memory, the median of --runs runs. A run past
--timeout seconds is stopped and shown as "> S s"; --memory bounds each run's
address space, so that a case whose memory explodes fails in its place. With
--timer each case's command line is handed to that timing program instead,
as PREFIX COMMAND..., and its report is shown. --print only prints the
commands.

The large size has about twice the structure of the small one: where the
cost follows the paths rather than the objects, it is far more than twice.

A development tool: nothing beyond Python's standard library and qpdf.
"""

import argparse
import os
import resource
import shlex
import signal
import statistics
import subprocess
import sys
import time
import zlib

from pdfgen import deflate_repeated, glyph, pdf

PAGE = 200  # every page is PAGE x PAGE points

# Four pages to a sheet, in reading order, so that placing costs little.
SETTINGS = ("pref_unit=mm\nsh_wd=320\nsh_ht=320\nprt_wd=310\nprt_ht=310\nrows=2\ncolumns=2\n"
            "duplex=0\ncut_stack=0\n")

# ---- the cases ----------------------------------------------------------------------------


def page(resources, contents, extra=""):
    """A page's own entries: its resources and contents as text, "" to leave one out."""
    return "/MediaBox [0 0 %d %d]%s%s%s" % (
        PAGE, PAGE, (" /Resources " + resources) if resources else "",
        (" /Contents " + contents) if contents else "", extra)


def show(font):
    return "BT /%s 12 Tf 10 10 Td (a) Tj ET" % font


def chain_of_forms(doc, levels):
    """Level k's glyph draws one form under two names, /Fa<k> and /Fb<k>; that form,
    without resources, shows level k+1's font. The last form draws a line."""
    fonts, xobjects = [], []
    for k in range(levels, 0, -1):
        draws = show("T%d" % (k + 1)) if k < levels else "0 0 m 1 1 l S"
        form = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 1000 1000]", draws)
        xobjects.append("/Fa%d %d 0 R /Fb%d %d 0 R" % (k, form, k, form))
        font = doc.type3(doc.flate("", glyph("/Fa%d Do /Fb%d Do" % (k, k))))
        fonts.append("/T%d %d 0 R" % (k, font))
    resources = "<< /Font << %s >> /XObject << %s >> >>" % (" ".join(fonts), " ".join(xobjects))
    return doc.pages([page(resources, "%d 0 R" % doc.flate("", show("T1")))])


def loop_of_forms(doc, pages):
    """One font whose glyph draws nine forms, each of which shows that font again;
    `pages` pages share the resources."""
    glyph_id = doc.flate("", glyph(" ".join("/X%d Do" % i for i in range(1, 10))))
    font = doc.type3(glyph_id)
    form = "/Type /XObject /Subtype /Form /BBox [0 0 1000 1000]"
    forms = " ".join("/X%d %d 0 R" % (i, doc.flate(form, show("T"))) for i in range(1, 10))
    resources = doc.add("<< /Font << /T %d 0 R >> /XObject << %s >> >>" % (font, forms))
    content = doc.flate("", show("T"))
    return doc.pages([page("%d 0 R" % resources, "%d 0 R" % content)] * pages)


def chain_of_fonts(doc, levels, names):
    """Level k's glyph shows level k+1's font under each of `names` (a name and the
    level make the resource name); the last glyph draws a line."""
    fonts = []
    for k in range(levels, 0, -1):
        if k < levels:
            draws = " ".join(show("%s%d" % (n, k + 1)) for n in names)
        else:
            draws = "0 0 m 1 1 l S"
        font = doc.type3(doc.flate("", glyph(draws)))
        fonts += ["/%s%d %d 0 R" % (n, k, font) for n in names]
    resources = "<< /Font << %s >> >>" % " ".join(fonts)
    return doc.pages([page(resources, "%d 0 R" % doc.flate("", show("%s1" % names[0])))])


def shared_glyph(doc, fonts):
    """`fonts` fonts without resources whose glyph is one stream inflating to 15 MB."""
    data = deflate_repeated(b"0 0 m 1 1 l S\n", 15 << 20, head=glyph("").encode())
    stream = doc.stream("/Filter /FlateDecode", data)
    names = " ".join("/T%d %d 0 R" % (i, doc.type3(stream)) for i in range(1, fonts + 1))
    content = doc.flate("", " ".join(show("T%d" % i) for i in range(1, fonts + 1)))
    return doc.pages([page("<< /Font << %s >> >>" % names, "%d 0 R" % content)])


def shared_content(doc, pages):
    """`pages` pages whose /Contents is one stream inflating to 150 MB: a white inline
    image of 1 MB drawn again and again (paths of the same size take qpdf --check
    minutes to read)."""
    image = b"q 200 0 0 200 0 0 cm BI /W 1024 /H 1024 /CS /G /BPC 8 ID\n" + b"\xff" * (1 << 20) \
        + b"\nEI Q\n"
    content = doc.stream("/Filter /FlateDecode", deflate_repeated(image, 150 * len(image)))
    return doc.pages([page("<< >>", "%d 0 R" % content)] * pages)


def inherited_resources(doc, pages, indirect):
    """`pages` pages inheriting from /Pages one /Resources of 20,000 font names, all
    naming one font; the dictionary direct in the page tree node, or an object."""
    font = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    resources = "<< /Font << %s >> >>" % " ".join("/F%d %d 0 R" % (i, font) for i in range(20000))
    if indirect:
        resources = "%d 0 R" % doc.add(resources)
    content = doc.flate("", "BT /F1 12 Tf 10 10 Td (x) Tj ET")
    return doc.pages([page("", "%d 0 R" % content)] * pages, " /Resources " + resources)


def widgets(doc, count, per_page=10):
    """`count` text fields that print, `per_page` to a page, each with its own
    appearance naming /Helv, which only the form's /DR of 5,000 fonts holds."""
    fonts = ["/Helv %d 0 R" % doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica"
                                      " /Encoding /WinAnsiEncoding >>")]
    fonts += ["/F%d %d 0 R" % (i, doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"))
              for i in range(1, 5000)]
    content = "%d 0 R" % doc.flate("", "0 0 m 10 10 l S")
    pages, fields = [], []
    for first in range(0, count, per_page):
        annots = []
        for n in range(first, min(count, first + per_page)):
            y = 10 + 18 * (n - first)
            ap = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 80 14]",
                           "/Tx BMC q BT /Helv 10 Tf 0 g 2 3 Td (%d) Tj ET Q EMC" % n)
            annots.append(doc.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (w%d) /V (%d) /F 4"
                                  " /Rect [10 %d 90 %d] /DA (/Helv 10 Tf 0 g) /AP << /N %d 0 R >> >>"
                                  % (n, n, y, y + 14, ap)))
        fields += annots
        pages.append(page("<< >>", content, " /Annots [%s]" % " ".join("%d 0 R" % a for a in annots)))
    return doc.pages(pages, catalog_entries=" /AcroForm << /Fields [%s] /DR << /Font << %s >> >>"
                     " /DA (/Helv 0 Tf 0 g) >>" % (" ".join("%d 0 R" % f for f in fields),
                                                   " ".join(fonts)))


def own_direct_resources(doc, pages, form_draws=None):
    """`pages` pages, each with its own direct /Resources << /Font F /XObject X >>:
    F one dictionary of 2,000 fonts, X one form without resources that shows
    each of them (`form_draws` in front of that)."""
    fonts = " ".join("/F%d %d 0 R" % (i, doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"))
                     for i in range(2000))
    shows = " ".join("/F%d 1 Tf (a) Tj" % i for i in range(2000))
    form = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 100 100]",
                     (form_draws or "") + " BT " + shows + " ET")
    resources = "<< /Font %d 0 R /XObject %d 0 R >>" % (doc.add("<< %s >>" % fonts),
                                                        doc.add("<< /Fm %d 0 R >>" % form))
    content = "%d 0 R" % doc.flate("", "/Fm Do")
    return doc.pages([page(resources, content)] * pages)


def direct_wide_font(doc, pages):
    """`pages` pages, each with its own direct /Resources << /Font F >>: F holds a
    direct font whose /Widths has 200,000 numbers and a Type 3 font without
    resources whose glyph shows it."""
    widths = " ".join(str(500 + i % 7) for i in range(200000))
    wide = ("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 0 /LastChar 199999"
            " /Widths [%s] >>" % widths)
    font = doc.type3(doc.flate("", glyph("BT /W 1 Tf (a) Tj ET")))
    fonts = doc.add("<< /W %s /T %d 0 R >>" % (wide, font))
    content = "%d 0 R" % doc.flate("", show("T"))
    return doc.pages([page("<< /Font %d 0 R >>" % fonts, content)] * pages)


def glyph_drawing_forms(doc, pages, forms=2000):
    """`pages` pages, each with its own direct /Resources << /Font F /XObject X >>:
    a Type 3 font without resources whose glyph draws the `forms` forms of X,
    forms without resources that draw a line."""
    xobjects = " ".join("/X%d %d 0 R" % (i, doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 1 1]",
                                                       "0 0 m 1 1 l S"))
                        for i in range(forms))
    font = doc.type3(doc.flate("", glyph(" ".join("/X%d Do" % i for i in range(forms)))))
    resources = "<< /Font %d 0 R /XObject %d 0 R >>" % (doc.add("<< /T %d 0 R >>" % font),
                                                        doc.add("<< %s >>" % xobjects))
    content = "%d 0 R" % doc.flate("", show("T"))
    return doc.pages([page(resources, content)] * pages)


def form_over_resourceless(doc, pages):
    """One form with resources of 5,000 font names and an image /Im0 draws a form
    without resources that draws /Im0; each of `pages` pages binds an /Im0 of its
    own and draws the first form."""
    font = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    pixel = "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8"
    inner = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "/Im0 Do")
    fonts = " ".join("/F%d %d 0 R" % (i, font) for i in range(5000))
    outer = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /Font << %s >>"
                      " /XObject << /Inner %d 0 R /Im0 %d 0 R >> >>"
                      % (fonts, inner, doc.stream(pixel, b"\x00")), "/Inner Do")
    content = "%d 0 R" % doc.flate("", "/Outer Do")
    return doc.pages([page("<< /XObject << /Outer %d 0 R /Im0 %d 0 R >> >>"
                           % (outer, doc.stream(pixel, bytes([i % 256]))), content)
                      for i in range(pages)])


def stamped_pages(doc, pages, one_appearance):
    """`pages` pages inheriting from /Pages one direct /Resources of 20,000 font names,
    each with a stamp that prints: an appearance of its own, or one for all pages."""
    font = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    resources = "<< /Font << %s >> >>" % " ".join("/F%d %d 0 R" % (i, font) for i in range(20000))
    stamp = "/Type /XObject /Subtype /Form /BBox [0 0 60 60]"
    common = doc.flate(stamp, "1 0 1 rg 0 0 60 60 re f")
    entries = []
    for n in range(pages):
        content = doc.flate("", "BT /F1 12 Tf 10 10 Td (%d) Tj ET" % n)
        ap = common if one_appearance else doc.flate(stamp, "1 0 1 rg 0 0 60 60 re f")
        annot = doc.add("<< /Type /Annot /Subtype /Stamp /Rect [120 120 180 180] /F 4"
                        " /AP << /N %d 0 R >> >>" % ap)
        entries.append(page("", "%d 0 R" % content, " /Annots [%d 0 R]" % annot))
    return doc.pages(entries, " /Resources " + resources)


def shared_part(doc, pages):
    """`pages` pages, each `/Contents [own shared]`: the shared stream a footer of
    20,000 lines inside q ... Q, as a stamping tool adds one to every page."""
    font = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    footer = "q 0.5 g\n" + "".join("%d %d %d 1 re f\n" % (i % 190, i % 7, 1 + i % 9)
                                   for i in range(20000)) + "Q\n"
    shared = doc.flate("", footer)
    entries = ["[%d 0 R %d 0 R]" % (doc.flate("", "BT /F1 12 Tf 10 100 Td (%d) Tj ET" % n), shared)
               for n in range(pages)]
    return doc.pages([page("", c) for c in entries],
                     " /Resources << /Font << /F1 %d 0 R >> >>" % font)


def chained(doc, entries, draws, filters, row):
    """A stream drawing `draws` through `filters` flate filters, each with PNG rows of
    `row` bytes: the library sets aside two rows for each before it decodes."""
    data = draws.encode()
    for _ in range(filters):
        data = zlib.compress(b"\0" + data)  # one short row, as it is
    chain = "/Filter [%s] /DecodeParms [%s]" % (
        " ".join(["/FlateDecode"] * filters),
        " ".join(["<< /Predictor 12 /Columns %d >>" % row] * filters))
    return doc.stream((entries + " " if entries else "") + chain, data)


def chain_in_glyph(doc, filters):
    """A font without resources whose glyph is decoded through `filters` filters with
    rows of 16 MB."""
    font = doc.type3(chained(doc, "", glyph("0 0 1000 1000 re f"), filters, 16 << 20))
    return doc.pages([page("<< /Font << /T %d 0 R >> >>" % font, "%d 0 R" % doc.flate("", show("T")))])


def chain_in_contents(doc, filters):
    """A page whose /Contents array holds one stream decoded through `filters` filters
    with rows of 512 MB."""
    part = chained(doc, "", "0 0 1 rg 50 50 100 100 re f", filters, 536870911)
    return doc.pages([page("<< >>", "[%d 0 R]" % part)])


def chain_in_appearance(doc, filters):
    """A stamp that prints, its appearance decoded through `filters` filters with rows
    of 16 MB."""
    ap = chained(doc, "/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "1 0 0 rg 0 0 100 100 re f",
                 filters, 16 << 20)
    stamp = doc.add("<< /Type /Annot /Subtype /Stamp /Rect [50 50 150 150] /F 4 /AP << /N %d 0 R >> >>" % ap)
    return doc.pages([page("<< >>", "%d 0 R" % doc.flate("", "0 g 10 10 5 5 re f"),
                           " /Annots [%d 0 R]" % stamp)])


def drawn_field(doc, megabytes):
    """A text field the library draws its value into (/NeedAppearances), its appearance
    blanks inflating to `megabytes` MB, compressed twice."""
    helv = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    data = zlib.compress(deflate_repeated(b" " * 64, megabytes << 20, head=b"/Tx BMC\n"), 9)
    ap = doc.stream("/Type /XObject /Subtype /Form /BBox [0 0 80 14] /Resources << >>"
                    " /Filter [/FlateDecode /FlateDecode]", data)
    field = doc.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (w) /V (hello) /F 4 /Rect [10 10 90 24]"
                    " /DA (/Helv 10 Tf 0 g) /AP << /N %d 0 R >> >>" % ap)
    root = doc.pages([page("<< >>", "%d 0 R" % doc.flate("", "0 0 m 10 10 l S"), " /Annots [%d 0 R]" % field)],
                     catalog_entries=" /AcroForm << /Fields [%d 0 R] /NeedAppearances true"
                     " /DR << /Font << /Helv %d 0 R >> >> >>" % (field, helv))
    return root


# name: (what N counts, what the case is, N small, N large, maker(doc, N))
CASES = {
    "1a-forms-twice": ("levels", "a glyph draws one form under two names; the form shows the next "
                       "level's font", 22, 44, chain_of_forms),
    "1b-forms-loop": ("pages", "a glyph draws nine forms that each show its own font",
                      500, 1000, loop_of_forms),
    "1c-fonts-twice": ("levels", "a glyph shows the next level's font under two names",
                       22, 44, lambda d, n: chain_of_fonts(d, n, ("Ua", "Ub"))),
    "1d-fonts-chain": ("levels", "a glyph shows the next level's font",
                       1500, 3000, lambda d, n: chain_of_fonts(d, n, ("T",))),
    "2-shared-glyph": ("fonts", "fonts sharing one glyph of 15 MB inflated", 10, 20, shared_glyph),
    "3-shared-content": ("pages", "pages sharing one content stream of 150 MB inflated", 6, 12,
                         shared_content),
    "4-direct-resources": ("pages", "pages inheriting a direct /Resources of 20,000 names",
                           1000, 2000, lambda d, n: inherited_resources(d, n, False)),
    "4i-indirect-resources": ("pages", "the same, the /Resources an object (control)",
                              1000, 2000, lambda d, n: inherited_resources(d, n, True)),
    "5-widgets-dr": ("widgets", "widgets that print, 10 a page, naming a font of a /DR of "
                     "5,000 fonts", 1000, 2000, widgets),
    "6a-stamps": ("pages", "pages inheriting a direct /Resources of 20,000 names, each with a "
                  "stamp of its own", 500, 1000, lambda d, n: stamped_pages(d, n, False)),
    "6b-one-stamp": ("pages", "the same, one appearance for all the stamps", 1000, 2000,
                     lambda d, n: stamped_pages(d, n, True)),
    "7-shared-part": ("pages", "pages each /Contents [own shared], the shared part a footer of "
                      "20,000 lines", 1000, 2000, shared_part),
    "8a-chain-glyph": ("filters", "a glyph decoded through flate filters with PNG rows of 16 MB",
                       40, 64, chain_in_glyph),
    "8b-chain-contents": ("filters", "a /Contents array's stream decoded through flate filters with "
                          "PNG rows of 512 MB", 1, 2, chain_in_contents),
    "8c-chain-appearance": ("filters", "an appearance decoded through flate filters with PNG rows of "
                            "16 MB", 40, 64, chain_in_appearance),
    "8d-drawn-field": ("MB", "a text field the library draws, its appearance inflating to N MB",
                       300, 1000, drawn_field),
    "9a-own-direct-resources": ("pages", "pages each with a direct /Resources naming one /Font of "
                                "2,000 fonts and a form without resources showing them", 1000, 2000,
                                own_direct_resources),
    "9b-own-direct-unreadable": ("pages", "the same, the form holding a token that cannot be read",
                                 1000, 2000, lambda d, n: own_direct_resources(d, n, "/G#00 gs")),
    "9c-direct-wide-font": ("pages", "pages each with a direct /Resources naming one /Font that "
                            "holds a direct font of 200,000 widths and a glyph showing it", 500, 1000,
                            direct_wide_font),
    "9d-glyph-draws-forms": ("pages", "pages each with a direct /Resources naming a glyph font "
                             "that draws 2,000 forms", 1000, 2000, glyph_drawing_forms),
    "9e-form-over-form": ("pages", "a form with 5,000 font names draws a form without resources "
                          "that draws each page's own image", 250, 500, form_over_resourceless),
}


# ---- running ------------------------------------------------------------------------------


def make(folder, name, size, check):
    _, _, small, large, maker = CASES[name]
    n = small if size == "small" else large
    doc = pdf()
    root = maker(doc, n)
    path = os.path.join(folder, name + ".pdf")
    doc.save(path, root)
    if check:
        r = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
        if r.returncode != 0 or "No syntax or stream encoding errors" not in r.stdout:
            sys.exit("%s: qpdf --check fails:\n%s" % (path, (r.stdout + r.stderr)[-2000:]))
    return path, n


def measure(cmd, timeout, log, memory=None):
    """Wall seconds, peak kB of the child and its exit status; seconds None past
    the timeout. `memory` bounds the child's address space, in MB."""

    def bound():
        if memory:
            resource.setrlimit(resource.RLIMIT_AS, (memory << 20, memory << 20))

    with open(log, "ab") as out:
        start = time.monotonic()
        child = subprocess.Popen(cmd, stdout=out, stderr=out, stdin=subprocess.DEVNULL,
                                 start_new_session=True, preexec_fn=bound)
        while True:
            pid, status, usage = os.wait4(child.pid, os.WNOHANG)
            if pid:
                child.returncode = os.waitstatus_to_exitcode(status)
                return time.monotonic() - start, usage.ru_maxrss, child.returncode
            if time.monotonic() - start > timeout:
                os.killpg(child.pid, signal.SIGKILL)
                _, status, usage = os.wait4(child.pid, 0)
                child.returncode = os.waitstatus_to_exitcode(status)
                return None, usage.ru_maxrss, child.returncode
            time.sleep(0.005)


def main():
    cli = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    cli.add_argument("outdir")
    cli.add_argument("--size", choices=("small", "large"), default="small")
    cli.add_argument("--only", help="comma-separated case names")
    cli.add_argument("--no-check", action="store_true", help="skip qpdf --check of the inputs")
    cli.add_argument("--job", help="tessarin_job to run the cases through")
    cli.add_argument("--print", dest="print_job", metavar="JOB", help="print the commands only")
    cli.add_argument("--runs", type=int, default=1, help="runs of each case; the median is shown")
    cli.add_argument("--timeout", type=float, default=60, help="seconds a run may take")
    cli.add_argument("--memory", type=int, help="MB of address space a run may take")
    cli.add_argument("--timer", help="a timing program's command line to run each case under")
    args = cli.parse_args()
    names = args.only.split(",") if args.only else list(CASES)
    for name in names:
        if name not in CASES:
            cli.error("no case %s; the cases: %s" % (name, ", ".join(CASES)))
    os.makedirs(args.outdir, exist_ok=True)
    settings = os.path.join(args.outdir, "single.txt")
    with open(settings, "w") as f:
        f.write(SETTINGS)
    job = args.job or args.print_job
    if job:
        job = os.path.abspath(job)
    if args.job and not args.timer:
        print("%-22s %6s %12s %10s %12s %6s %14s" % ("case", "N", "input bytes", "time s",
                                                    "peak kB", "exit", "output bytes"))
    for name in names:
        path, n = make(args.outdir, name, args.size, not args.no_check)
        cmd = [job, "--date", "16-12-2026", "single", settings, path] if job else None
        output = path[:-4] + "_single.pdf"
        if not job:
            print("%s: %s = %d; %s" % (path, CASES[name][0], n, CASES[name][1]))
            continue
        if args.print_job:
            print(shlex.join(cmd))
            continue
        if args.timer:
            print("== %s, N = %d" % (name, n), flush=True)
            subprocess.run(shlex.split(args.timer) + cmd)
            continue
        log = path[:-4] + ".log"
        if os.path.exists(log):
            os.remove(log)
        times, peaks, status = [], [], 0
        for _ in range(args.runs):
            if os.path.exists(output):
                os.remove(output)
            seconds, peak, status = measure(cmd, args.timeout, log, args.memory)
            times.append(seconds)
            peaks.append(peak)
            if seconds is None:
                break
        if None in times:
            shown = "> %g s" % args.timeout
        else:
            shown = "%.3f" % statistics.median(times)
        size = os.path.getsize(output) if None not in times and os.path.exists(output) else 0
        print("%-22s %6d %12d %10s %12d %6d %14d" % (
            name, n, os.path.getsize(path), shown, statistics.median(peaks), status, size),
            flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
