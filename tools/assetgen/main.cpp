/*
 * Runs every registered generator against one assets folder; generators add themselves to a shared
 * list from their constructors, so static ones are listed without main naming them.
 */
#include <cstdio>
#include <exception>

#include "Generator.h"

AssetGenerator::AssetGenerator(const char* name, Function function) : Name(name), Generate(function)
{
    // Keeps only the address, so a generator must stay alive and unmoved until main's loop ends.
    All().push_back(this);
}

std::vector<AssetGenerator*>& AssetGenerator::All()
{
    // Built on first call, because constructors of statics in other source files may run before
    // this file's statics are initialised.
    static std::vector<AssetGenerator*> generators;
    return generators;
}

// Usage: ev_assetgen [assets folder]   (default: ./assets)
int main(int argc, char** argv)
{
    const std::filesystem::path root = argc > 1 ? argv[1] : "assets";
    int failures = 0;
    for (AssetGenerator* generator : AssetGenerator::All()) {
        // Caught per generator, so one failure is counted and the rest still run.
        try {
            generator->Generate(root);
            std::printf("generated %s\n", generator->Name);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "failed %s: %s\n", generator->Name, e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
