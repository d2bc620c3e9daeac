// In-process tests of the end-of-run writers: a fresh working directory with the summary
// file open on its unit, put back as it was afterwards.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "run.h"
#include "units.h"

struct Scratch {
    std::filesystem::path dir, home;
    Scratch() {
        home = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "kolvane-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        std::filesystem::current_path(dir);
        geodesy::ucloseall();
        geodesy::uopen(obsmerge::LUSUM, "kolvane.sum", "UNKNOWN");
    }
    ~Scratch() {
        geodesy::ucloseall();
        std::filesystem::current_path(home);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Whole file of the scratch directory; "" when missing. Flushes the units first.
    std::string read(const std::string& name) const {
        geodesy::uflushall();
        std::ifstream f(dir / name, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};
