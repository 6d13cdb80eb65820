// The one list of project sections. A new kind of record is a new section in its own files and
// one line here; the order is the order of the keys in game.json.

#include "project/actor_variables_section.h"
#include "project/actors_section.h"
#include "project/event_sets_section.h"
#include "project/files_section.h"
#include "project/fonts_section.h"
#include "project/format_section.h"
#include "project/global_code_section.h"
#include "project/images_section.h"
#include "project/paths_section.h"
#include "project/records_section.h"
#include "project/regions_section.h"
#include "project/resources_section.h"
#include "project/scripts_section.h"
#include "project/settings_section.h"
#include "project/timers_section.h"
#include "project/variables_section.h"

namespace tessary {

const std::vector<const ProjectSection *> &projectSections() {
    static const FormatSection format;
    static const SettingsSection settings;
    static const VariablesSection variables;
    static const ActorVariablesSection actorVariables;
    static const TimersSection timers;
    static const RegionsSection regions;
    static const GlobalCodeSection globalCode;
    static const ImagesSection images;
    static const FontsSection fonts;
    static const ResourcesSection resources;
    static const FilesSection files;
    static const ActorsSection actors;
    static const EventSetsSection eventSets;
    static const PathsSection paths;
    static const ScriptsSection scripts;
    static const RecordsSection records;
    static const std::vector<const ProjectSection *> sections = {
        &format, &settings,  &variables, &actorVariables, &timers,    &regions, &globalCode, &images,
        &fonts,  &resources, &files,     &actors,         &eventSets, &paths,   &scripts,    &records,
    };
    return sections;
}

}  // namespace tessary
