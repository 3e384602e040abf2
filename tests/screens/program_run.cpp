// The real program under test: its run folder, process, screen and input.
#include "program_run.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The constructor links each of these into the run's own folder and MissingPieces looks for each
// in RUN_DIR, so a new piece needs adding only here. config.dat is left out because it is copied,
// not linked: a write to it then stays in the run's folder.
const char* const kPieces[] = {"engine",          "libplatform.so", "prism.so", "chime.so",
                               "glimmerfrost.so", "plugins",        "gfx.bnd",  "sounds.bnd"};

// The first line a command prints, or "".
std::string FirstLine(const std::string& command) {
    // popen hands the command to a shell, which is what makes the 2>/dev/null in FindWindow's
    // search work. The exit status is dropped, so a command that fails without printing simply
    // gives "".
    FILE* out = popen(command.c_str(), "r");
    if (!out)
        return "";
    char line[256] = {0};
    if (!std::fgets(line, sizeof line, out))
        line[0] = 0;
    pclose(out);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Coordinates are not checked here or in R, G and B, so each box given to the measures below must
// lie inside the frame.
double Brightness(const CFrame& f, int x, int y) {
    return (f.R(x, y) + f.G(x, y) + f.B(x, y)) / 3.0;
}

} // namespace

// Two pixels of brightness 30 and 90 give 60. An empty box has a count of 0 and gives 0.0 instead
// of a division by zero.
double CFrame::Mean(const Box& box) const {
    double sum = 0.0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x)
            sum += Brightness(*this, x, y);
    }
    const double count = double(box.x1 - box.x0) * (box.y1 - box.y0);
    return count > 0 ? sum / count : 0.0;
}

// Takes two passes, the first through Mean, and divides by the full pixel count: brightnesses 30
// and 90 have mean 60, squares summing to 1800, and a spread of sqrt(900) = 30.
double CFrame::Spread(const Box& box) const {
    const double mean = Mean(box);
    double sum = 0.0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const double d = Brightness(*this, x, y) - mean;
            sum += d * d;
        }
    }
    const double count = double(box.x1 - box.x0) * (box.y1 - box.y0);
    return count > 0 ? std::sqrt(sum / count) : 0.0;
}

// Signed differences would cancel out, hence the absolute values. The count holds three channels
// per pixel, so a box where only red moved by 30 gives 10. The box must lie inside both frames.
double CFrame::Difference(const CFrame& other, const Box& box) const {
    double sum = 0.0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            sum += std::abs(R(x, y) - other.R(x, y)) + std::abs(G(x, y) - other.G(x, y)) +
                   std::abs(B(x, y) - other.B(x, y));
        }
    }
    const double count = 3.0 * (box.x1 - box.x0) * (box.y1 - box.y0);
    return count > 0 ? sum / count : 0.0;
}

bool CFrame::SavePng(const fs::path& path) const {
    fs::create_directories(path.parent_path());
    fs::path ppm = path;
    ppm.replace_extension(".ppm");
    {
        // The braces close the stream before convert runs, so that the tool reads a file written
        // to its end.
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), std::streamsize(rgb.size()));
        if (!out.good())
            return false;
    }
    const bool converted = RunTool({"convert", ppm.string(), path.string()}) == 0;
    // When the conversion fails the PPM stays beside the intended PNG, so the picture is not lost.
    if (converted)
        fs::remove(ppm);
    return converted;
}

// Errors are collected and dropped, since a constructor has no result to give. Tests call
// MissingPieces first to learn what the run folder lacks.
CProgramRun::CProgramRun() {
    for (const char* piece : kPieces) {
        std::error_code error;
        fs::create_symlink(fs::path(RUN_DIR) / piece, m_dir / piece, error);
    }
    std::error_code error;
    fs::copy_file(fs::path(RUN_DIR) / "config.dat", m_dir / "config.dat", error);
}

// The program is stopped before its folder goes: m_dir is declared first and so is destroyed last,
// after this body and the other members.
CProgramRun::~CProgramRun() {
    m_program.Stop(5.0);
    if (m_display)
        XCloseDisplay(m_display);
}

std::vector<std::string> CProgramRun::MissingPieces() {
    std::vector<std::string> missing;
    for (const char* piece : kPieces) {
        if (!fs::exists(fs::path(RUN_DIR) / piece))
            missing.push_back(piece);
    }
    // The plugins entry above only shows that the directory exists, so the plugin inside it is
    // checked by itself.
    if (!fs::exists(fs::path(RUN_DIR) / "plugins" / "easel.dil"))
        missing.push_back("plugins/easel.dil");
    if (!fs::exists(fs::path(RUN_DIR) / "config.dat"))
        missing.push_back("config.dat");
    return missing;
}

bool CProgramRun::Start(const std::string& program) {
    // Taken before the launch, so that Seconds() and the times in frames include the program's
    // start-up.
    m_started = std::chrono::steady_clock::now();
    CProgramProcess::Options options;
    // With this driver the sound goes to a file, the audio.raw that AudioSize and Audio read.
    options.audioDriver = "disk";
    options.captureOutput = false;
    if (!m_program.Start((m_dir / program).string(), m_dir.Path(), options))
        return false;
    // A null name takes the display from the DISPLAY variable. If this fails, the program is
    // already running and the destructor ends it.
    m_display = XOpenDisplay(nullptr);
    return m_display != nullptr;
}

bool CProgramRun::FindWindow(double seconds) {
    // The timeout bounds one hanging search, so that PollFor gets control back. Only a visible
    // window of this process counts.
    const std::string search = "timeout 5 xdotool search --onlyvisible --pid " +
                               std::to_string(m_program.Pid()) + " 2>/dev/null";
    if (!PollFor(seconds, [&] {
            m_window = FirstLine(search);
            // An ended program also stops the polling, so a crash at start does not use up the
            // whole wait. The check for an empty m_window below tells that case from a window
            // found.
            return !m_window.empty() || !Running();
        }))
        return false;
    if (m_window.empty())
        return false;
    // Without a window manager nothing gives the window the keyboard; the test does.
    return Xdo({"windowfocus", "--sync", m_window});
}

bool CProgramRun::Running() { return m_program.Running(); }

bool CProgramRun::WaitExit(double seconds, int* status) {
    return m_program.WaitExit(seconds, status);
}

bool CProgramRun::Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return RunTool(args) == 0;
}

bool CProgramRun::Grab(CFrame* frame) {
    if (!m_display)
        return false;
    frame->audioBytes = AudioSize();
    frame->seconds = Seconds();
    // The root window covers the whole screen, so boxes are in screen coordinates and a grab works
    // before FindWindow has run.
    const Window root = DefaultRootWindow(m_display);
    XWindowAttributes attributes;
    XGetWindowAttributes(m_display, root, &attributes);
    XImage* image = XGetImage(m_display, root, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    frame->width = attributes.width;
    frame->height = attributes.height;
    frame->rgb.resize(size_t(frame->width) * frame->height * 3);
    // In this common layout the bytes are read directly, which spares a call to XGetPixel for each
    // pixel of the screen.
    const bool fast = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                      image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
    for (int y = 0; y < frame->height; ++y) {
        for (int x = 0; x < frame->width; ++x) {
            unsigned long pixel = 0;
            if (fast) {
                const uint8_t* p = reinterpret_cast<const uint8_t*>(image->data) +
                                   y * image->bytes_per_line + x * 4;
                // Blue comes first in memory: bytes 0x10, 0x20, 0x30 make 0x302010, which the
                // shifts below split into red 0x30, green 0x20 and blue 0x10.
                pixel = (unsigned long)p[0] | (unsigned long)p[1] << 8 | (unsigned long)p[2] << 16;
            } else {
                pixel = XGetPixel(image, x, y);
            }
            uint8_t* out = &frame->rgb[(size_t(y) * frame->width + x) * 3];
            out[0] = uint8_t((pixel >> 16) & 0xFF);
            out[1] = uint8_t((pixel >> 8) & 0xFF);
            out[2] = uint8_t(pixel & 0xFF);
        }
    }
    XDestroyImage(image);
    return true;
}

double CProgramRun::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
}

uintmax_t CProgramRun::AudioSize() const {
    std::error_code error;
    const uintmax_t size = fs::file_size(m_dir / "audio.raw", error);
    // Until the audio file exists its size reads as 0, so a test can poll for growth from the
    // start.
    return error ? 0 : size;
}

std::vector<uint8_t> CProgramRun::Audio() const { return Bytes("audio.raw"); }

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> CProgramRun::Bytes(const std::string& name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string CProgramRun::Log() const {
    std::ifstream in(m_dir / "log.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Kept under the build's folder and not the run's, which is removed with its CProgramRun.
fs::path ScreenshotPath(const std::string& name) {
    return fs::path(TEST_BINARY_DIR) / "screenshots" / (name + ".png");
}

// Opens a connection of its own, as it is called before Start has opened one. With fewer than
// three spare keys it returns false, and the letters already placed stay mapped.
bool MapSwedishLetters() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, KeyCode(first), last - first + 1, &perCode);
    const KeySym letters[3][2] = {
        {XK_aring, XK_Aring}, {XK_adiaeresis, XK_Adiaeresis}, {XK_odiaeresis, XK_Odiaeresis}};
    int placed = 0;
    // Spare keys, those without any symbol, from the top of the range.
    for (int code = last; code >= first && placed < 3 && map; --code) {
        bool spare = true;
        // Each key code owns perCode symbols in a row: with first = 8 and perCode = 7, code 10
        // starts at index 14. One symbol anywhere in the row rules the key out.
        for (int k = 0; k < perCode; ++k)
            spare = spare && map[(code - first) * perCode + k] == NoSymbol;
        if (!spare)
            continue;
        KeySym pair[2] = {letters[placed][0], letters[placed][1]};
        // The two symbols are the plain and the shifted level. The local map is not refreshed,
        // which does no harm because the loop never returns to a code.
        XChangeKeyboardMapping(display, code, 2, pair, 1);
        ++placed;
    }
    if (map)
        XFree(map);
    // Waits until the server has handled the changes, so that the new keys are in place when the
    // caller goes on.
    XSync(display, False);
    XCloseDisplay(display);
    return placed == 3;
}
