// tessary-script: a console for the script language. Parses the command line and hands it to the
// mode that was asked for.
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "preprocess_mode.h"
#include "run_mode.h"
#include "script_tool_options.h"

namespace {

// Collects the -e texts and files in the order they were given.
std::vector<tessary::ScriptUnitSource> unitsInOrder(const CLI::App &app, const CLI::Option *text,
                                                    const CLI::Option *files) {
    std::vector<tessary::ScriptUnitSource> units;
    std::size_t textIndex = 0;
    std::size_t fileIndex = 0;
    const auto texts = text->as<std::vector<std::string>>();
    const auto paths = files->count() > 0 ? files->as<std::vector<std::string>>() : std::vector<std::string>{};
    for (const CLI::Option *option : app.parse_order()) {
        if (option == text && textIndex < texts.size()) units.push_back({false, texts[textIndex++]});
        if (option == files && fileIndex < paths.size()) units.push_back({true, paths[fileIndex++]});
    }
    return units;
}

int runTool(int argc, char **argv) {
    CLI::App app{"Compile and run script units with the Tessary script engine"};
    tessary::ScriptToolOptions options;
    std::vector<std::string> texts;
    std::vector<std::string> files;
    app.add_flag("-E", options.preprocessOnly, "Only preprocess: print the preprocessed text of each unit");
    app.add_flag("-v", options.verbose, "Trace include file searches");
    // Each -I and -e takes exactly one value, so files may follow them directly.
    app.add_option("-I", options.includeDirs, "Add a directory to the include search path")->allow_extra_args(false);
    CLI::Option *text = app.add_option("-e", texts, "A unit given as text")->allow_extra_args(false);
    CLI::Option *file = app.add_option("files", files, "Units read from files");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        return app.exit(e) == 0 ? 0 : 2;  // --help is not a failure; a bad command line exits 2
    }
    options.units = unitsInOrder(app, text, file);

    if (options.preprocessOnly) return tessary::runPreprocessOnly(options, std::cout, std::cerr);
    return tessary::runUnits(options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char **argv) {
    // A fault nothing caught (memory, a stream) still ends with one line and a failure.
    try {
        return runTool(argc, argv);
    } catch (const std::exception &error) {
        std::cerr << "tessary-script: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "tessary-script: an unexpected error\n";
    }
    return 1;
}
