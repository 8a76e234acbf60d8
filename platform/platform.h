// The one header through which the program reaches the machine: screen, drawing,
// text, images, input, time, files, folders and outside commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

using Argb32 = std::uint32_t;  // 0xAARRGGBB, stored in memory as B, G, R, A

constexpr Argb32 keyColour = 0xFFFF00FF;
constexpr std::uint16_t keyColour16 = 0xF81F;
constexpr std::uint8_t keyColour8 = 0;

// Operations whose result reports a failure are [[nodiscard]]: a caller that
// may ignore one says so with (void) and why.

// ---------------------------------------------------------------- images

// An in-memory image: `height` rows of `pitch` bytes; pixels are palette
// indexes (1 byte), RGB565 (2 bytes) or Argb32 (4 bytes).
struct ImageBuffer {
    int bytesPerPixel = 0;
    int width = 0;
    int height = 0;
    int pitch = 0;  // width * bytesPerPixel rounded up to a multiple of 16
    std::uint8_t* pixels = nullptr;
};

struct ImageInfo {
    int width = -1;
    int height = -1;
    int bytesPerPixel = -1;
    int pitch = -1;
    std::uint8_t* pixels = nullptr;
};

// A new image of depth 8, 16, 32 or 0 (the screen's), filled with `colour`
// (16 bits keep its top 5-6-5 bits, 8 bits its low byte) or, without one, the
// key colour of its depth; nullptr while no screen is open or for a size that
// is not positive.
[[nodiscard]] ImageBuffer* createImage(int width, int height, std::optional<Argb32> colour = std::nullopt,
                                       int depth = 0);
void destroyImage(ImageBuffer* image);
// All fields -1 (and no pixels) for a missing image.
ImageInfo imageInfo(const ImageBuffer* image);

// The 256-entry palette; setting it has no visible effect on screens of more
// than 8 bits per pixel.
struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0;
};
void setPaletteEntry(int index, int red, int green, int blue);
PaletteEntry getPaletteEntry(int index);

// ---------------------------------------------------------------- drawing
// Every operation draws on `target`, or on the screen when it is nullptr.
// Real coordinates go to the nearest pixel, halves away from zero; colours are
// written unblended, alpha included; nothing is drawn outside the clip.

void setPixel(ImageBuffer* target, double x, double y, Argb32 colour);
// The pixel's value (an index, RGB565 or Argb32), 0 outside the image.
Argb32 getPixel(const ImageBuffer* target, double x, double y);
// Both end points drawn; bit 15 of `style` gives the first pixel, then bits 14
// down to 0 and round again, afresh on every call. 0xFFFF is solid.
void drawLine(ImageBuffer* target, double x1, double y1, double x2, double y2, Argb32 colour,
              std::uint16_t style = 0xFFFF);
// Continues from the end point of the previous line on the same target.
void drawLineTo(ImageBuffer* target, double x2, double y2, Argb32 colour, std::uint16_t style = 0xFFFF);
// Rectangle outline and filled rectangle, both corners included, in either order.
void drawBox(ImageBuffer* target, double x1, double y1, double x2, double y2, Argb32 colour);
void fillBox(ImageBuffer* target, double x1, double y1, double x2, double y2, Argb32 colour);
// A disc by the midpoint rule (rows 3, 5, 7, 7, 7, 5, 3 for r = 3); nothing for r <= 0.
void fillCircle(ImageBuffer* target, double x, double y, double r, Argb32 colour);
// 8 x 16 code page 437 glyphs, the first cell's top-left pixel at (x, y), 8
// pixels per character; only the glyphs' set pixels are painted.
void drawText(ImageBuffer* target, double x, double y, std::string_view text, Argb32 colour);
// Copies a 32-bit image with its top-left pixel at (x, y): each channel of the
// destination becomes d + floor((s - d) * a / 256), a the source pixel's alpha.
void putImageAlpha(ImageBuffer* target, double x, double y, const ImageBuffer* image);
// Limits all drawing on every target to the rectangle, edges included;
// coordinates stay absolute. resetClip restores the whole surface.
void setClip(int left, int top, int right, int bottom);
void resetClip();
// The clip rectangle in force, so that a caller drawing off-screen can set it
// aside and put it back; after resetClip it spans every int.
struct ClipBounds {
    int left = 0, top = 0, right = 0, bottom = 0;
};
ClipBounds currentClip();

// The 8 x 16 and 8 x 8 glyph rows of a code page 437 character (top row first,
// bit 7 the leftmost pixel).
const std::uint8_t* glyph8x16(std::uint8_t character);
const std::uint8_t* glyph8x8(std::uint8_t character);

// ---------------------------------------------------------------- screen

// Opens the main screen at 32 bits per pixel; false when it cannot be opened.
[[nodiscard]] bool openScreen(int width, int height);
enum class MessageScreen { plainText, vga320x200, vga640x480 };
// 320 x 200 (256 colours, 8 x 8 cells), 640 x 480 (16 colours, 8 x 16 cells),
// or back to the plain text screen (standard output).
void openMessageScreen(MessageScreen mode);
void setCaption(std::string_view text);
int screenWidth();  // 0 while no screen is open
int screenHeight();
// Drawing is bracketed by these; only the outermost unlock shows the frame.
void lockScreen();
void unlockScreen();

// ---------------------------------------------------------------- text grid

void setTextGrid(int columns, int rows);
void locateCursor(int row, int column);  // both counted from 1
// On a message screen colours 0..15 are the standard text colours (7 light
// grey, 12 bright red); on the main screen they are Argb32.
void setTextColour(Argb32 foreground);
void setTextColour(Argb32 foreground, Argb32 background);
// Opaque cells from the cursor on, wrapping at the grid's end; before any
// screen is open, standard output.
void printText(std::string_view text, bool newLine = true);
// A one-line editor at the cursor: printable characters, Backspace; Enter ends.
std::string lineInput(std::string_view prompt);
// The screen pixels (bounds included) of every cell that printText and
// lineInput wrote since the last locateCursor, a scroll of the grid counting
// as all of it; right < left when none was.
struct TextGridArea {
    int left = 0, top = 0, right = -1, bottom = -1;
};
TextGridArea textGridWritten();

// ---------------------------------------------------------------- input

constexpr char extendedKeyLead = static_cast<char>(255);
// The key texts of the keys the program acts on: control characters, and for
// the keys that type nothing (ExtendedKeys) the lead byte and a scan-code character.
namespace keys {
constexpr std::string_view ctrlA = "\x01", ctrlD = "\x04", ctrlF = "\x06", ctrlG = "\x07";
constexpr std::string_view backspace = "\x08", tab = "\x09", enter = "\x0D";
constexpr std::string_view ctrlQ = "\x11", ctrlS = "\x13", escape = "\x1B";
constexpr std::string_view up = "\xFF"
                                "H",
                           down =
                               "\xFF"
                               "P",
                           left =
                               "\xFF"
                               "K",
                           right =
                               "\xFF"
                               "M";
constexpr std::string_view home =
                               "\xFF"
                               "G",
                           end =
                               "\xFF"
                               "O",
                           del =
                               "\xFF"
                               "S";
constexpr std::string_view closeButton =
    "\xFF"
    "k";  // the window's close button
}  // namespace keys
// "" for nothing, one code page 437 character, or an ExtendedKey (keys above).
std::string pollKey();
std::string waitKey();
constexpr int scanLeftShift = 42, scanRightShift = 54, scanCtrl = 29;
bool keyHeld(int scanCode);

struct MouseReading {
    int x = -1, y = -1;
    int wheel = -1;                    // accumulated, rising when turned away from the user
    int buttons = -1;                  // 1 left, 2 right, 4 middle
    bool shift = false, ctrl = false;  // held at the moment of the reading
};
// The oldest button change not yet read (the pointer, wheel, buttons and
// Shift and Ctrl as they were right after it), else the state now. x, y,
// wheel and buttons are -1 without a mouse or with the pointer outside the screen.
MouseReading pollMouse();

// ---------------------------------------------------------------- time

// A wait of 100 ms or more ends early when a key is pressed (the key stays).
void sleepMs(int ms);
// The waits below block in the system's event wait; they read nothing (the
// key or reading stays for pollKey and pollMouse) and may return early.
// Until a key has come or ms have passed (ms < 0: no limit); at once when a
// key is already waiting.
void waitForKey(int ms);
// Until input of any kind (a key, a button, the pointer, the wheel, the close
// button) has come since the last waitForInput returned, or ms have passed
// (ms < 0: no limit); at once when some already has.
void waitForInput(int ms);
double clockSeconds();    // monotonic
std::string localDate();  // "MM-DD-YYYY"

// ---------------------------------------------------------------- files and folders
// Paths may use drive letters and backslashes; see architecture notes for the
// POSIX mapping. Names are matched as spelled first, then regardless of case.

bool fileExists(std::string_view path);    // a file that can be opened for reading
bool folderExists(std::string_view path);  // any existing folder, drive roots included
// The listing filters the program uses: plain files; folders (with "." and
// ".."); files including read-only ones.
constexpr int listPlainFiles = 0, listFolders = 16, listPlainAndReadOnly = 33;
// Listing by DOS wildcard and attribute filter (one of the above, or DOS
// attribute bits). Names only; "" at the end.
std::string firstFolderEntry(std::string_view pattern, int filter);
std::string nextFolderEntry();
long long fileLength(std::string_view path);                                       // 0 when it cannot be opened
[[nodiscard]] int copyFile(std::string_view source, std::string_view target);      // 0 ok, 1 failure
[[nodiscard]] int deleteFile(std::string_view path);                               // 0 ok, else an error number
[[nodiscard]] int renameFile(std::string_view oldPath, std::string_view newPath);  // 0 ok
// Puts `source` in the place of `target` (one folder or volume) in one step,
// synced to disk; on failure, and for a read-only target, the old target stays
// whole. 0 ok, else an error number.
[[nodiscard]] int replaceFile(std::string_view source, std::string_view target);
// Creates or replaces the file with exactly these bytes, written unnamed or
// under a temporary name and put in place only when whole: on failure the old
// file, or none, stays as it was; a read-only file is not replaced. `durable` syncs it to disk first (a cache
// may do without). True when the file was written whole.
[[nodiscard]] bool writeWholeFile(std::string_view path, const void* bytes, std::size_t count, bool durable);
[[nodiscard]] int makeFolder(std::string_view path);  // 0 created, -1 otherwise
std::string programFolder();                          // no trailing separator except a drive's root
// This running program's number, which no other program running at the same time has.
unsigned long processId();
std::string environmentVariable(std::string_view name);  // "" when unset
// The user's home folder: HOME on POSIX, HOMEDRIVE followed by HOMEPATH on
// Windows, "" when unset; on DOS, which has none, the program's folder.
std::string homeFolder();
// True when both paths name one existing file or folder (device and inode, on
// Windows volume and file index), however spelled.
bool sameFile(std::string_view a, std::string_view b);
// The system's own form of a path (drive mapped, separators, letter case found).
std::string nativePath(std::string_view path);
// Deletes the folder and everything below it, never following a link out of
// it; 0 when it is gone, else an error number.
[[nodiscard]] int removeFolderTree(std::string_view path);
// Deletes the temporary copies (".wrenbay-copy-*", on DOS "~WR*.TMP") older
// than an hour that an interrupted move left in the folder.
void removeStaleCopies(std::string_view folder);

// What became of one file of moveFiles.
enum class MoveOutcome : std::uint8_t {
    notCopied,   // nothing changed: the source stays and the target is as it was
    moved,       // the target holds the file and the source is gone
    notDeleted,  // the target holds a durable copy, but the source could not be deleted
};
struct FileMove {
    std::string source;
    std::string target;
    MoveOutcome outcome = MoveOutcome::notCopied;
};
// Moves the files of one operation, each source onto its target (replacing a
// file of that name): by rename within one file system or volume, else by
// copies that are all durable under their targets' names before any source is
// deleted; each folder is synced once. A pair is not copied when its source is
// no file, its paths reach one file, or another pair names the same source or
// a target differing only in letter case.
void moveFiles(std::span<FileMove> moves);

enum class FileMode {
    textInput,    // read lines
    textOutput,   // create or truncate, write lines
    binaryRead,   // read bytes
    binaryWrite,  // read and write bytes; created when missing, not truncated
};

struct File {
    int handle = 0;  // 0: not open
};

// 0 on success, 2 when it cannot be opened or created.
[[nodiscard]] int openFile(File& file, std::string_view path, FileMode mode);
// Closes a file; for a command, waits until it has ended.
void closeFile(File& file);
// The next line without its end (LF, or CR LF); "" at the end.
std::string readLine(File& file);
// Writes the text and CR LF; false on a write error.
[[nodiscard]] bool writeLine(File& file, std::string_view text);
bool endOfFile(File& file);  // true at the end, and for a file that is not open
long long openFileSize(File& file);
constexpr long long currentPosition = -1;
// Reads count bytes at offset (or the current position): bytes past the end
// read as 0 and the read still succeeds; false when the file is not open.
[[nodiscard]] bool readBytes(File& file, long long offset, void* destination, std::size_t count);
// Writes at offset (or the current position); false on failure.
[[nodiscard]] bool writeBytes(File& file, long long offset, const void* source, std::size_t count);

// ---------------------------------------------------------------- files of a listed folder

// A folder held open, so that the files its listing gave can be read by name,
// each opened relative to it, without its path being looked up again.
struct Folder {
    int handle = 0;  // 0: not open
};

// 0 on success, 2 when the path names no folder that can be opened.
[[nodiscard]] int openFolder(Folder& folder, std::string_view path);
void closeFolder(Folder& folder);
// Reads at most count bytes at offset from the file `name` of the open folder,
// a plain name exactly as the listing gave it (no other letter case is tried),
// in one read where the system allows: the number of bytes read, fewer than
// count only at the file's end, 0 at or past it; -1 when the file cannot be
// opened or read, or the name is not a plain file name.
[[nodiscard]] long long readFolderFile(Folder& folder, std::string_view name, long long offset, void* destination,
                                       std::size_t count);

// ---------------------------------------------------------------- commands

// Runs a command line through the system's command interpreter; its standard
// output is then read with readLine/endOfFile. A command that cannot start
// reads as ended at once. 0 when started.
[[nodiscard]] int openCommand(File& file, std::string_view commandLine);
// One command-line argument from an outside value, which reaches the program
// unchanged whatever its characters: a path is put in the system's form first
// (one beginning with "-" behind "./"), then the value is quoted. false
// (nothing passed) for a value the system cannot carry: a NUL, a line break on
// Windows, or a value other than a path that begins with "-", which would
// become an option.
[[nodiscard]] bool commandArgument(std::string_view value, bool isPath, std::string& argument);
// The first value from commandArgument in the command line that the command
// cannot be given unchanged (on Windows, one holding a character of cmd.exe's
// own in a line that goes through cmd.exe); "" when there is none. openCommand
// does not start a line that holds one.
[[nodiscard]] std::string valueNotCarried(std::string_view commandLine);

// ---------------------------------------------------------------- test hooks

// A module's reset of its own state (tables, caches, the last outcome), which
// the test backend's reset (headlessReset) runs with the others in the order
// they were added. Always true, so that a module can add it in an initializer.
using StateReset = void (*)();
bool addStateReset(StateReset reset);

// Makes the k-th copyFile, or the k-th file of moveFiles, from now fail half-way
// (1 the next one), 0 to disarm.
void failCopyNumber(int k);
// Makes the k-th write from now (writeLine, writeBytes or writeWholeFile)
// stop half-way and fail, 0 to disarm.
void failWriteNumber(int k);
// Makes every file or folder creation below the folder fail, "" to disarm.
void failCreationBelow(std::string_view folder);
// Makes every deletion of a file below the folder fail, and every move out of
// it, as in a folder whose files cannot be deleted; "" to disarm.
void failDeletionBelow(std::string_view folder);
