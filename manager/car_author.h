// Car author files (CAR<id>.CCF): reading the author line and writing it back
// while keeping every other line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/manager.h"

// Sets car.author from its ccfFile (the last author line wins); nothing for a
// car without one, outside the local folders, or a file that cannot be read.
void readCarAuthor(const Manager& manager, CarEntry& car);
// The author that one line of an author file gives (its value, blanks trimmed),
// or nullopt when the line is no author line.
std::optional<std::string_view> authorInLine(std::string_view line);
// The author that a whole author file's text gives, read line by line as a
// text file is (a leading byte-order mark skipped): its last author line's,
// nullopt when it has none.
std::optional<std::string_view> authorInText(std::string_view text);
// Writes car.author into its author file, creating "car<id>.ccf" when it has
// none (which then joins the files and ccfFile of every row of that car);
// every other line is kept. The file is replaced only by a whole new one.
// False when it could not be written (an existing file that cannot be read
// is left alone); true when written, and for cars outside the local folders,
// which have no author file.
bool writeCarAuthor(Manager& manager, CarEntry& car);
// The message naming the cars (by id) whose author files were not written.
std::string authorsNotWrittenMessage(const std::vector<std::string>& ids);
