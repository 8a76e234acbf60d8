// Outside commands through /bin/sh -c with their standard output read as
// lines, and the one quoting helper for values put into a command line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "platform/platform.h"
#include "platform/posix/open_files.h"

extern char** environ;

int openCommand(File& file, std::string_view commandLine) {
    if (findOpenFile(file)) closeFile(file);
    file.handle = 0;
    const std::string command(commandLine);
    if (command.find('\0') != std::string::npos || openFilesFull()) return 2;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return 2;

    // The child reads /dev/null, so a command that asks for input never waits.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    char shell[] = "sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, const_cast<char*>(command.c_str()), nullptr};
    pid_t child = -1;
    const int started = posix_spawn(&child, "/bin/sh", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (started != 0) {
        close(pipeEnds[0]);
        return 2;
    }
    OpenFileEntry entry;
    entry.fd = pipeEnds[0];
    entry.command = child;
    if (addOpenFile(file, entry)) return 0;
    int status;
    waitpid(child, &status, 0);
    return 2;
}

bool commandArgument(std::string_view value, bool isPath, std::string& argument) {
    argument.clear();
    std::string text(value);
    if (isPath) {
        const std::string native = nativePath(value);
        if (native.empty() && !value.empty()) return false;
        text = native;
    }
    if (text.find('\0') != std::string::npos) return false;
    if (!text.empty() && text.front() == '-') {
        if (!isPath) return false;  // it would become an option
        text = "./" + text;
    }
    std::string quoted(1, '\'');
    for (const char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    quoted += '\'';
    argument = std::move(quoted);
    return true;
}

// /bin/sh takes every value that commandArgument quoted.
std::string valueNotCarried(std::string_view) { return ""; }
