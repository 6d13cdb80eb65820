// tessary-script: a console for the script language. Parses the command line and hands it to the
// mode that was asked for.
#include <iostream>

#include <CLI/CLI.hpp>

#include "preprocess_mode.h"
#include "script_tool_options.h"

namespace {

// Collects the -e texts and files in the order they were given.
std::vector<tessary::ScriptUnitSource> unitsInOrder(const CLI::App& app, const CLI::Option* text,
                                                    const CLI::Option* files) {
    std::vector<tessary::ScriptUnitSource> units;
    std::size_t textIndex = 0;
    std::size_t fileIndex = 0;
    const auto texts = text->as<std::vector<std::string>>();
    const auto paths = files->count() > 0 ? files->as<std::vector<std::string>>() : std::vector<std::string>{};
    for (const CLI::Option* option : app.parse_order()) {
        if (option == text && textIndex < texts.size()) units.push_back({false, texts[textIndex++]});
        if (option == files && fileIndex < paths.size()) units.push_back({true, paths[fileIndex++]});
    }
    return units;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Compile and run script units with the Tessary script engine"};
    tessary::ScriptToolOptions options;
    std::vector<std::string> texts;
    std::vector<std::string> files;
    app.add_flag("-E", options.preprocessOnly, "Only preprocess: print the preprocessed text of each unit");
    app.add_flag("-v", options.verbose, "Trace include file searches");
    app.add_option("-I", options.includeDirs, "Add a directory to the include search path")->take_all();
    CLI::Option* text = app.add_option("-e", texts, "A unit given as text")->take_all();
    CLI::Option* file = app.add_option("files", files, "Units read from files");
    text->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.get_option("-I")->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    options.units = unitsInOrder(app, text, file);

    if (options.preprocessOnly) return tessary::runPreprocessOnly(options, std::cout, std::cerr);
    std::cerr << "tessary-script: only -E (preprocess) is available in this build\n";
    return 2;
}
