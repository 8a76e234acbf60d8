// The command line in the message area: selection filters, setauthor and
// newgarage.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct Manager;

// The most characters the line holds on a screen of that width.
int commandLineLimit(int screenWidth);

// A typed line split into its command word (lower-cased), the rest, and up to
// five words of the rest.
struct ParsedCommand {
    std::string word;
    std::string rest;
    std::array<std::string, 6> words;  // 1-based; a missing word is empty
};
ParsedCommand parseCommandLine(std::string_view line);

// Opens the editor, reads keys until Enter or Esc, runs the line, sets
// messageLine and repaints the message area.
void commandPrompt(Manager& manager);
// Runs one typed line as Enter does.
void runCommandLine(Manager& manager, std::string_view line);

// Changes the selected flags of one list by matching name, author or id
// against the pattern in the mode select, and, or or not.
void applyFilter(Manager& manager, std::string_view pattern, std::string_view mode, std::string_view field);
// The pattern rule of the filters: both texts compared without regard to case.
bool filterMatches(std::string_view value, std::string_view pattern);
// How many author files were written, and the ids of the cars whose files were not.
struct AuthorsWritten {
    int written = 0;
    std::vector<std::string> notWritten;
};
// Gives the selected cars of one list the author and writes their author files.
AuthorsWritten setSelectedAuthor(Manager& manager, std::string_view author);
