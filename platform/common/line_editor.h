// The editing core of the program's one-line editors (the command line, the
// pane header editor, lineInput): a text and its cursor, changed one key at a
// time under the rules of the editor that owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct EditLine {
    std::string text;
    int cursor = 0;  // characters in front of the cursor, 0 .. text length
};

// What one editor accepts: the single bytes it inserts, the length a text
// grows to, and which keys besides Backspace it knows.
struct EditRules {
    std::uint8_t firstInsertable = 32;
    std::uint8_t lastInsertable = 126;
    std::size_t maxLength = 0;
    bool cursorKeys = false;  // Left, Right, Home, End
    bool deleteKey = false;   // Delete removes the character behind the cursor
};

enum class EditOutcome : std::uint8_t {
    none,      // a key the rules do not know, or one that had nothing to do
    inserted,  // the key's character went in at the cursor, which moved past it
    removed,   // Backspace or Delete removed a character
    moved,     // the cursor keys; Home and End count even when it stays
};

// Applies one key text from pollKey to the line.
EditOutcome editLine(EditLine& line, std::string_view key, const EditRules& rules);
