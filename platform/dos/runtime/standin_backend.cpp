// A stand-in for the DOS platform backend in the runtime's i386 Linux test
// programs, which have no DOS below them: every operation does nothing and
// reports that nothing is there. Weak, so that a test program can put real
// files and a screen in its place.
#include "platform/common/backend.h"

#pragma clang attribute push(__attribute__((weak)), apply_to = function)

// Answers backend calls with fixed values and touches no device: screens do not open, files and
// folders are not found, and changes to them report failure. Nothing is remembered between calls,
// so the order of calls does not matter. Being weak, a function gives way at link time to an
// ordinary definition of the same name, one function at a time, so a test may replace some and
// keep the rest.
bool backendOpenScreen(int, int) { return false; }
bool backendOpenMessageScreen(int, int) { return false; }
void backendSetCaption(std::string_view) {}
void backendPresent(const ImageBuffer&) {}

std::string pollKey() { return ""; }
// Returns at once instead of blocking, as do the other waits here, so a loop that waits for a
// certain key would spin.
std::string waitKey() { return ""; }
bool keyHeld(int) { return false; }
MouseReading pollMouse() { return {}; }

void sleepMs(int) {}
void waitForKey(int) {}
void waitForInput(int) {}
// Time stands still: the difference between two readings is 0, so a loop that waits for time to
// pass does not end.
double clockSeconds() { return 0; }
std::string localDate() { return "01-01-1980"; }

bool fileExists(std::string_view) { return false; }
bool folderExists(std::string_view) { return false; }
std::string firstFolderEntry(std::string_view, int) { return ""; }
std::string nextFolderEntry() { return ""; }
long long fileLength(std::string_view) { return 0; }
int copyFile(std::string_view, std::string_view) { return 1; }
int deleteFile(std::string_view) { return 2; }
int renameFile(std::string_view, std::string_view) { return 1; }
int replaceFile(std::string_view, std::string_view) { return 1; }
// The data is not looked at; the caller just learns that the write failed.
bool writeWholeFile(std::string_view, const void*, std::size_t, bool) { return false; }
int makeFolder(std::string_view) { return -1; }
std::string programFolder() { return "C:\\"; }
std::string environmentVariable(std::string_view) { return ""; }
unsigned long processId() { return 1; }  // DOS runs one program
std::string homeFolder() { return ""; }
bool sameFile(std::string_view, std::string_view) { return false; }
// The path comes back unchanged, as a copy the caller owns.
std::string nativePath(std::string_view path) { return std::string(path); }
int removeFolderTree(std::string_view) { return 2; }
void removeStaleCopies(std::string_view) {}
// Results are reported per entry, so each one is marked; otherwise a caller would read whatever
// outcome it held before.
void moveFiles(std::span<FileMove> moves) {
    for (FileMove& move : moves) move.outcome = MoveOutcome::notCopied;
}

int openFile(File&, std::string_view, FileMode) { return 2; }
// Clears the handle though openFile here opens nothing, so the object does not look open
// afterwards.
void closeFile(File& file) { file.handle = 0; }
std::string readLine(File&) { return ""; }
bool writeLine(File&, std::string_view) { return false; }
// True from the start, so a loop that reads until the end of the file stops before its first line.
bool endOfFile(File&) { return true; }
long long openFileSize(File&) { return 0; }
bool readBytes(File&, long long, void*, std::size_t) { return false; }
bool writeBytes(File&, long long, const void*, std::size_t) { return false; }

int openFolder(Folder&, std::string_view) { return 2; }
void closeFolder(Folder& folder) { folder.handle = 0; }
long long readFolderFile(Folder&, std::string_view, long long, void*, std::size_t) { return -1; }

int openCommand(File&, std::string_view) { return 1; }
bool commandArgument(std::string_view, bool, std::string&) { return false; }
std::string valueNotCarried(std::string_view) { return ""; }

void failCreationBelow(std::string_view) {}
void failDeletionBelow(std::string_view) {}

#pragma clang attribute pop
