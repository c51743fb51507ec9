// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// One whole unlock in a process of its own, so that its peak resident memory can be read from
// outside (/usr/bin/time); and the profiles for it, written by a process of their own.
#include "bench/unlock/BenchProfile.h"
#include "bench/unlock/Contenders.h"

#include <exception>
#include <iostream>
#include <string>
#include <string_view>

namespace {

int Usage(const char* program) {
    std::cerr << "Usage: " << program << " write SETTINGS plain|indexed PATH\n"
              << "       " << program << " unlock UnlockProfile|DesignFloor|OutcomeFloor PATH\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    try {
        if (command == "write" && argc == 5) {
            const std::string_view shape = argv[3];
            if (shape != "plain" && shape != "indexed") {
                return Usage(argv[0]);
            }
            const auto facts = quendrill::bench::WriteBenchProfile(argv[4], std::stoi(argv[2]),
                                                                   shape == "indexed");
            std::cout << facts.settings << ' ' << facts.progressSettings << ' ' << facts.nameBytes
                      << '\n';
            return 0;
        }
        if (command == "unlock" && argc == 4) {
            for (const auto& contender : quendrill::bench::kContenders) {
                if (contender.name == argv[2]) {
                    contender.unlock(argv[3]);
                    return 0;
                }
            }
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return Usage(argv[0]);
}
