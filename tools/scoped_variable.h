// Environment variables set or removed for one test, the same way on POSIX
// and on Windows.
#pragma once

#include <optional>
#include <string>

// Sets the variable, or with nullopt removes it.
void setVariable(const std::string& name, const std::optional<std::string>& value);

// Sets (or with nullopt removes) a variable and puts the old value back when it goes.
class ScopedVariable {
public:
    ScopedVariable(std::string name, std::optional<std::string> value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};
