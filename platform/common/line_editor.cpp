// One key applied to an edit line.
#include "platform/common/line_editor.h"

#include "platform/platform.h"

// Tries the key as a character to insert, then as Backspace, Delete and the cursor keys. The
// cursor must come in between 0 and the text's length, since it serves as an index unchecked;
// every branch keeps it there.
EditOutcome editLine(EditLine& line, std::string_view key, const EditRules& rules) {
    std::string& text = line.text;
    int& cursor = line.cursor;
    const int length = static_cast<int>(text.size());
    if (key.size() == 1) {
        // Unsigned, so bytes from 128 up compare above 126 and not as negative numbers.
        const auto character = static_cast<std::uint8_t>(key[0]);
        if (character >= rules.firstInsertable && character <= rules.lastInsertable) {
            if (text.size() >= rules.maxLength) return EditOutcome::none;
            text.insert(static_cast<std::size_t>(cursor), 1, key[0]);
            ++cursor;
            return EditOutcome::inserted;
        }
    }
    if (key == keys::backspace) {
        if (cursor <= 0) return EditOutcome::none;
        // The cursor steps back first: in "abc" with cursor 2, index 1 goes, leaving "ac" and
        // cursor 1.
        text.erase(static_cast<std::size_t>(--cursor), 1);
        return EditOutcome::removed;
    }
    if (rules.deleteKey && key == keys::del) {
        if (cursor >= length) return EditOutcome::none;
        // The cursor stays, as the text behind it moves up.
        text.erase(static_cast<std::size_t>(cursor), 1);
        return EditOutcome::removed;
    }
    if (!rules.cursorKeys) return EditOutcome::none;
    if (key == keys::left) {
        if (cursor <= 0) return EditOutcome::none;
        --cursor;
        return EditOutcome::moved;
    }
    if (key == keys::right) {
        if (cursor >= length) return EditOutcome::none;
        ++cursor;
        return EditOutcome::moved;
    }
    if (key == keys::home) {
        cursor = 0;
        return EditOutcome::moved;
    }
    if (key == keys::end) {
        cursor = length;
        return EditOutcome::moved;
    }
    return EditOutcome::none;
}
