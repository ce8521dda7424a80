// assetgen: builds the game's resource bundle, or a contact sheet of it.
//
//   assetgen build --resources DIR --out DIR --cache DIR [--threads N]
//   assetgen contact-sheet --bundle DIR --out FILE.png
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "BundleBuilder.h"
#include "ContactSheet.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: assetgen build --resources DIR --out DIR --cache DIR [--threads N]\n"
                         "       assetgen contact-sheet --bundle DIR --out FILE.png\n");
    // Exit code 2 marks bad usage, apart from 1, which the commands return on failure.
    return 2;
}

bool parseOptions(int argc, char** argv, std::map<std::string, std::string>& options)
{
    // Arguments after the command are read as "--name value" pairs; a pair whose first word lacks
    // "--", or a trailing name with no value, rejects the whole line.
    for (int i = 2; i < argc; i += 2) {
        if (std::strncmp(argv[i], "--", 2) != 0 || i + 1 >= argc) return false;
        // The stored key drops the leading "--"; a repeated option keeps its last value.
        options[argv[i] + 2] = argv[i + 1];
    }
    return true;
}

int runBuild(std::map<std::string, std::string>& o)
{
    // operator[] inserts an empty entry for an absent option, so a missing option and an empty
    // value are both caught here.
    if (o["resources"].empty() || o["out"].empty() || o["cache"].empty()) return usage();
    assetgen::BuildOptions options{o["resources"], o["out"], o["cache"],
                                   o.count("threads") ? std::atoi(o["threads"].c_str()) : 0};
    assetgen::BuildFigures figures;
    bool ok = assetgen::buildBundle(options, figures);
    // The summary is printed even when the build fails; bytes are shown in binary megabytes
    // (1048576 bytes each).
    std::printf("assetgen: %s in %.1f s: %d jobs run, %d up to date; bundle %d files, %.1f MB\n",
                ok ? "bundle ready" : "bundle FAILED", figures.seconds, figures.jobsRun, figures.jobsSkipped,
                figures.fileCount, figures.bundleBytes / 1048576.0);
    return ok ? 0 : 1;
}

int runContactSheet(std::map<std::string, std::string>& o)
{
    if (o["bundle"].empty() || o["out"].empty()) return usage();
    std::string error;
    if (!assetgen::makeContactSheet(o["bundle"], o["out"], error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("assetgen: contact sheet written to %s\n", o["out"].c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    // Options are parsed before the command is checked, so a malformed option list gives usage for
    // any command.
    if (argc < 2 || !parseOptions(argc, argv, options)) return usage();
    if (std::strcmp(argv[1], "build") == 0) return runBuild(options);
    if (std::strcmp(argv[1], "contact-sheet") == 0) return runContactSheet(options);
    return usage();
}
