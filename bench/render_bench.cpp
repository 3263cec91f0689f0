// Page rendering: a full first visit of a realistic 800 x 600 page (inflate, scan, layout,
// six JPEG pictures decoded, text, boxes, round translucent boxes), a repeat render of the
// same page, and a hover change between two link groups.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <malloc.h>
#include <zlib.h>

#include "page/named_rects.h"
#include "view/xpage.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "view/boxes.h"
#include "view/render.h"

namespace {

using namespace kiv;

// Writes a w by h test picture as a JPEG at quality 85. The three channels are computed from the
// pixel's place and shifted by hue, so pictures with different hues differ in content while the
// same arguments give the same pixels.
void WriteJpeg(const std::string& path, int w, int h, int hue) {
  // The cast comes first so that the whole product is computed in size_t and not in int.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      // The ramp runs across the width and wraps at 256: with w = 112, x = 56 and hue 200 it gives
      // 127 + 200 = 327, stored as 71.
      p[0] = static_cast<unsigned char>((x * 255 / w + hue) & 255);
      p[1] = static_cast<unsigned char>((y * 255 / h + 2 * hue) & 255);
      // The XOR adds fine detail that the two smooth ramps lack: x = 5, y = 3 and hue 40 give 6 *
      // 3 + 40 = 58.
      p[2] = static_cast<unsigned char>(((x ^ y) * 3 + hue) & 255);
    }
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set before. The quality follows, since the
  // defaults would overwrite its tables.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  jpeg_start_compress(&c, TRUE);
  // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop.
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(c.next_scanline) * w * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  // Finishing writes the remaining data to f, so the file is closed only afterwards.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(f);
}

// Builds the page's markup in a single-byte encoding. Where a hex escape is followed by a letter
// from a to f the literal is split, as in "\xFC" "che": without the split the c would be read as
// part of the escape.
std::string PageMarkup() {
  std::string m =
      "<HTML><TITLE>Im Haus</TITLE><BODY BGCOLOR=#FFFFF0 TEXT=#202040 LINK=#004080>"
      "<BOX COORDS=0,0,800,60 COLOR=#30508C><FONT COLOR=#FFFFFF SIZE=6><CENTER>"
      "<B>Im Haus: die Zimmer und die M\xF6" "bel</B></CENTER></FONT>"
      "<BOX COORDS=16,80,520,250 COLOR=#FFFFFF ALPHA=200 SHAPE=ROUNDRECT RADIUS=30 BCOLOR=#30508C BWIDTH=2 YO=8>"
      "<BLOCK><FONT SIZE=4>";
  const char* sentences[] = {
      "In der K\xFC" "che steht ein gro\xDF" "er Tisch mit vier St\xFChlen.",
      "Das Wohnzimmer hat ein Sofa, einen Sessel und einen kleinen Tisch.",
      "Im Schlafzimmer stehen das Bett, der Schrank und eine Kommode.",
      "Das Badezimmer hat eine Badewanne, eine Dusche und ein Waschbecken.",
      "Im Flur h\xE4ngt ein Spiegel neben der Garderobe.",
  };
  // Three rounds of the five sentences put fifteen into the text box.
  for (int i = 0; i < 3; ++i)
    for (const char* s : sentences) m += std::string(s) + " ";
  m += "</FONT>";
  m += "<BOX COORDS=560,80,224,250 COLOR=#E0E8FF SHAPE=ROUNDRECT RADIUS=24 ALPHA=180 MODE=0>"
       "<FONT SIZE=3 FACE=\"Arial\"><B>W\xF6rter</B><BR>der Tisch<BR>der Stuhl<BR>das Sofa<BR>"
       "der Sessel<BR>das Bett<BR>der Schrank<BR>die Kommode<BR>die Dusche<BR>der Spiegel</FONT>";
  m += "<BOX COORDS=16,345,768,240 COLOR=#F4F0E0 BCOLOR=#A08040 BWIDTH=1>";
  // These names have to match the files that BenchPage writes. attrs runs in step with them: three
  // pictures are plain, two have a RADIUS and one has an ALPHA.
  const char* pics[] = {"kueche.jpg", "wohnen.jpg", "schlafen.jpg", "bad.jpg", "flur.jpg", "garten.jpg"};
  const char* attrs[] = {"", " RADIUS=30", "", " ALPHA=80", " RADIUS=20", ""};
  for (int i = 0; i < 6; ++i) m += std::string("<IMG SRC=\"") + pics[i] + "\"" + attrs[i] + "> ";
  m += "<BR><FONT SIZE=3><I>Klicke auf ein Bild, um das Wort zu h\xF6ren.</I></FONT>";
  // This box and the next carry the page's only HREFs. BM_HoverChange needs two hover groups and
  // gives up with fewer.
  m += "<BOX COORDS=560,548,100,30 HREF=\"zurueck.htx\" ONCOLOR=#FF0000 OFFCOLOR=#404040 TOP>"
       "<FONT SIZE=3>zur\xFC" "ck</FONT>";
  m += "<BOX COORDS=680,548,100,30 HREF=\"weiter.htx\" ONCOLOR=#FF0000 OFFCOLOR=#404040 TOP>"
       "<FONT SIZE=3>weiter</FONT>";
  m += "<ELLIPSE COORDS=740,30,60,40 COLOR=#FFD040 BCOLOR=#000000 BWIDTH=1>";
  return m;
}

// The page under test with its files and its form. The constructor writes the pictures and the
// deflated page into a temporary folder, which stays there afterwards and is overwritten by the
// next run.
struct BenchPage {
  BenchPage() : form(800, 600, true) {
    // Answers message boxes in code, so that a run does not wait for a user.
    SetMessageBoxHandler([](const MessageBoxCall& c) { return DefaultAnswer(c.flags); });
    // File names are appended directly to folder, so it has to end in a slash.
    folder = (std::filesystem::temp_directory_path() / "kiv_render_bench").string() + "/";
    std::filesystem::create_directories(folder);
    const char* pics[] = {"kueche.jpg", "wohnen.jpg", "schlafen.jpg", "bad.jpg", "flur.jpg", "garten.jpg"};
    for (int i = 0; i < 6; ++i) WriteJpeg(folder + pics[i], 112, 84, i * 40);
    std::string text = PageMarkup();
    // compressBound gives the largest size the result can have. compress2 then sets size to the
    // length really used, and the resize below cuts off the unused tail.
    uLongf size = compressBound(text.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(text.data()), text.size(), 9);
    packed.resize(size);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a benchmark loads it. Binary mode keeps the packed bytes unchanged.
    std::ofstream(folder + "haus.htx", std::ios::binary) << packed;
    page.SetParent(&form);
    page.SetBounds(0, 0, 800, 600);
    page.SetProgramFolder(folder);
    page.SetXPath(folder);
  }
  // Detaches the page while both objects are still whole; the members are destroyed only after
  // this body, page before form.
  ~BenchPage() { page.SetParent(nullptr); }

  Form form;
  TXPage page{nullptr};
  std::string folder;
};

// Built on the first call and then shared by the benchmarks here. What one of them leaves in the
// page or the form is what the next one finds, so each loads its own page first. Calling this
// ahead of the timed loop keeps the setup out of the figures.
BenchPage& Shared() {
  static BenchPage bench;
  return bench;
}

void BM_FirstVisitRender(benchmark::State& state) {
  BenchPage& b = Shared();
  for (auto _ : state) {
    b.page.SetXFile("");  // forget the page and its pictures
    b.page.SetXFile(b.folder + "haus.htx");
    benchmark::DoNotOptimize(b.page.Buffer().Data());
  }
  // Shows 6 if page.pictures is set and 0 if not; nothing is counted.
  state.counters["pictures"] = b.page.pictures ? 6 : 0;
}
BENCHMARK(BM_FirstVisitRender)->Unit(benchmark::kMillisecond);

// The file is set before the loop, so the timed part is RenderPage alone.
void BM_RepeatRender(benchmark::State& state) {
  BenchPage& b = Shared();
  b.page.SetXFile(b.folder + "haus.htx");
  for (auto _ : state) {
    // Puts each pass back at the top of the page, so that all passes render the same part.
    b.page.scrollOffset = 0;
    b.page.RenderPage();
    benchmark::DoNotOptimize(b.page.Buffer().Data());
  }
}
BENCHMARK(BM_RepeatRender)->Unit(benchmark::kMillisecond);

// The same render on a larger screen: the band is kept at the screen's scale (stretched
// background and pictures, text at the scaled font) and the whole window is painted.
void BM_RepeatRenderScaled(benchmark::State& state) {
  BenchPage& b = Shared();
  // The two benchmark arguments are the window's width and height.
  b.form.WindowResized(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  b.page.SetXFile(b.folder + "haus.htx");
  for (auto _ : state) {
    b.page.scrollOffset = 0;
    b.page.RenderPage();
    b.form.Repaint();
    benchmark::DoNotOptimize(b.form.Surface().Data());
  }
  // The form is shared, so the size is put back for the benchmarks that run later.
  b.form.WindowResized(800, 600);
}
// 800 x 600 is the form's own size and serves as the base line. 1920 x 1080 stretches unevenly,
// 2.4 times across and 1.8 times down.
BENCHMARK(BM_RepeatRenderScaled)->Args({800, 600})->Args({1920, 1080})->Args({1366, 768})
    ->Unit(benchmark::kMillisecond);

// Switches the hover display between the first two entries found, drawing straight onto the form's
// surface.
void BM_HoverChange(benchmark::State& state) {
  BenchPage& b = Shared();
  b.page.SetXFile(b.folder + "haus.htx");
  std::vector<int> groups;
  // A negative hoverRect marks a box without a hover group.
  for (int i = 0; i < b.page.boxes->Count(); ++i)
    if ((*b.page.boxes)[i].hoverRect >= 0) groups.push_back((*b.page.boxes)[i].hoverRect);
  if (groups.size() < 2) {
    state.SkipWithError("the page has no two hover groups");
    return;
  }
  Canvas screen(b.form.Surface());
  int k = 0;
  for (auto _ : state) {
    b.page.linkRects->ShowHover(groups[k], &screen, b.page.scrollOffset);
    // k runs 0, 1, 0, 1, so successive calls ask for different entries.
    k ^= 1;
  }
}
BENCHMARK(BM_HoverChange)->Unit(benchmark::kMicrosecond);

// A long page of everyday markup: paragraphs, CENTER, BLOCK, B, I, FONT, links, BR, X.
std::string EverydayMarkup(std::size_t bytes) {
  const std::string block =
      "<P><FONT SIZE=4><B>Im Garten</B></FONT><BR>\r\n"
      "<BLOCK>Hinter dem Haus liegt ein <I>kleiner</I> Garten mit einem Apfelbaum, zwei "
      "Beeten und einer Bank. Im Sommer sitzen die Kinder gern im Schatten und lesen.</BLOCK>\r\n"
      "<CENTER><A HREF=\"garten.htx\">der Garten</A> | <A HREF=\"baum.htx\">der Baum</A>"
      "</CENTER><BR>\r\n"
      "<X5>die Bank<X!40>the bench<BR><X5>das Beet<X!40>the flower bed<BR>\r\n"
      "<FONT COLOR=#804000 FACE=\"Arial\">Wer gie\xDF" "t heute die Blumen?</FONT><P>\r\n";
  // Whole blocks are added until the size is reached, so the result is at least as long as asked
  // for and exceeds it by less than one block plus the closing tag.
  std::string m = "<HTML><TITLE>Lange Seite</TITLE><BODY BGCOLOR=#FFFFF0>";
  while (m.size() < bytes) m += block;
  return m + "</HTML>";
}

// Scan, layout and render of a long page, as the program shows it.
void BM_ShowBigPage(benchmark::State& state) {
  BenchPage& b = Shared();
  std::string text = EverydayMarkup(static_cast<std::size_t>(state.range(0)));
  // Done once before the loop, so its cost is not timed and text.size() below includes the ending.
  TXPage::EnsurePageEnding(text);
  {
    // Once untimed: fonts and faces the page needs are opened on first use.
    std::string copy = text;
    b.page.ClearPage();
    b.page.ShowPageText(copy);
    b.page.RenderPage();
  }
  for (auto _ : state) {
    // Each pass hands over a fresh copy, so it starts from the same text whatever ShowPageText
    // does to its argument. The copying is part of the measured time.
    std::string copy = text;
    b.page.ClearPage();
    b.page.ShowPageText(copy);
    b.page.RenderPage();
    benchmark::DoNotOptimize(b.page.Buffer().Data());
  }
  // A rate divides by the time and kInvert turns it over, which leaves seconds per KB: 10 passes
  // over 200 KB in 2 s give 2 / 2000 = 0.001.
  state.counters["per_KB"] = benchmark::Counter(
      static_cast<double>(text.size()) / 1024.0 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
// Heap in use (main arena and mapped blocks): what a page holds, whatever the C library
// kept from earlier pages.
double HeapInUse() {
  // mallinfo2 counts in size_t, where the older mallinfo uses int and would wrap on a large heap.
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// What showing a long page holds while it is shown, against the page's size: the runs, the
// laid-out runs, link rectangles and the page buffer.
void BM_BigPageMemory(benchmark::State& state) {
  BenchPage& b = Shared();
  std::string text = EverydayMarkup(static_cast<std::size_t>(state.range(0)));
  TXPage::EnsurePageEnding(text);
  // Overwritten in each pass, so the counters show the last one.
  double held = 0, buffer = 0;
  for (auto _ : state) {
    // The old page and its buffer go before the base line is taken; otherwise their release would
    // be subtracted from what the new page holds.
    b.page.ClearPage();
    b.page.Buffer() = Bitmap();
    const double before = HeapInUse();
    std::string copy = text;
    b.page.ShowPageText(copy);
    b.page.RenderPage();
    // The copy was made after the base line, so it must be gone before the second reading.
    // Swapping with an empty string frees the memory, whereas clear() may keep the capacity.
    std::string().swap(copy);
    held = HeapInUse() - before;
    // Three bytes a pixel, without any row padding: 800 x 600 would be 1,440,000 bytes, or 1.37
    // MB.
    buffer = static_cast<double>(b.page.Buffer().Width()) * b.page.Buffer().Height() * 3;
  }
  state.counters["page_KB"] = static_cast<double>(text.size()) / 1024;
  state.counters["held_MB"] = held / (1 << 20);
  state.counters["buffer_MB"] = buffer / (1 << 20);
  state.counters["rest_per_page_byte"] = (held - buffer) / static_cast<double>(text.size());
  state.counters["runs"] = b.page.layoutRuns->Count();
  // Multiplied by the runs counter, this shows how much of the remainder the run records
  // themselves take.
  state.counters["run_bytes"] = sizeof(TXText);
}
BENCHMARK(BM_BigPageMemory)->Arg(200 << 10)->Iterations(3)->Unit(benchmark::kMillisecond);

// The sizes go from 51,200 bytes to 4 MB. The fit to oN uses the N set in the benchmark, and a
// large RMS in its result means the time does not grow in line with the page.
BENCHMARK(BM_ShowBigPage)
    ->Arg(50 << 10)->Arg(200 << 10)->Arg(1 << 20)->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The render alone of a long page that was scanned and laid out once.
void BM_RenderBigPage(benchmark::State& state) {
  BenchPage& b = Shared();
  std::string text = EverydayMarkup(static_cast<std::size_t>(state.range(0)));
  TXPage::EnsurePageEnding(text);
  b.page.ClearPage();
  b.page.ShowPageText(text);
  // A first render outside the loop keeps one-time costs out of the figures.
  b.page.RenderPage();
  for (auto _ : state) {
    b.page.RenderPage();
    benchmark::DoNotOptimize(b.page.Buffer().Data());
  }
  state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_RenderBigPage)
    ->Arg(50 << 10)->Arg(200 << 10)->Arg(1 << 20)->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Scrolling the 200 KB page: a wheel step (40 rows; most are shown from the band, some
// paint a band anew) and a page down (every step paints a band), each shown on the form.
void BM_ScrollBigPage(benchmark::State& state) {
  BenchPage& b = Shared();
  std::string text = EverydayMarkup(200 << 10);
  TXPage::EnsurePageEnding(text);
  b.page.ClearPage();
  b.page.ShowPageText(text);
  b.page.RenderPage();
  const int step = static_cast<int>(state.range(0));
  // Read after the page has been laid out and rendered, since the range depends on its length.
  const int end = b.page.ScrollBar().Max();
  int position = 0;
  for (auto _ : state) {
    // Starts again at the top before passing the end: with step 40 and end 100 the positions are
    // 40, 80, 0. The jump back is timed like any other step.
    position = position + step > end ? 0 : position + step;
    b.page.SetScrollPosition(position);
    b.page.Invalidate();
    b.page.Update();
  }
  state.counters["band_rows"] = b.page.Buffer().Height();
}
BENCHMARK(BM_ScrollBigPage)->ArgName("step")->Arg(40)->Arg(584)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
