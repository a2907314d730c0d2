#pragma once

#include "AutostartPort.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvane::testing {

// The start-with-login store in memory; records every call. With `failWrites` set, add()
// throws as a store that refuses the entry would.
class FakeAutostartPort final : public AutostartPort {
public:
    void add(const std::string& name, const std::string& executablePath) override {
        calls.push_back("add " + name);
        if (failWrites)
            throw std::runtime_error("Access is denied");
        entries[name] = executablePath;
    }

    void remove(const std::string& name) override {
        calls.push_back("remove " + name);
        entries.erase(name);
    }

    std::map<std::string, std::string> entries;
    std::vector<std::string> calls;
    bool failWrites = false;
};

} // namespace kelvane::testing
