// A stand-in for an outside program (an installer compiler, a program
// that runs a setup): a shell script that records its arguments.
#pragma once

#include "FileUtil.h"
#include "TestSupport.h"

#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace creatortest {

// A stand-in for an outside program: a shell script that writes each of its
// arguments on a line of its own to recordFile.
inline void WriteRecorder(const std::string& scriptPath, const std::string& recordFile) {
    WriteWholeFile(scriptPath, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + recordFile + ".part'\nmv '" + recordFile +
                                   ".part' '" + recordFile + "'\n");
    std::filesystem::permissions(scriptPath, std::filesystem::perms::owner_all);
}

// The lines a recorder wrote, once it has run (empty when it never did).
inline std::vector<std::string> RecordedArguments(const std::string& recordFile) {
    if (!QTest::qWaitFor([&] { return FileExists(recordFile); }, 10000)) return {};
    std::vector<std::string> lines;
    std::string text = ReadWholeFile(recordFile), line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

}  // namespace creatortest
