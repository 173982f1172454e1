#include "Engine/core/ApplicationConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/core/Log.h"
#include "Engine/core/RegularFile.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/UnknownKeys.h"
#include "Engine/core/YamlError.h"

namespace Engine {

namespace {

// A handful of settings: anything this large is not the settings file.
constexpr FileLimit ConfigFiles{Megabytes(1), "a settings file"};

// The sections of the file and the keys of each, as the reader below takes them.
struct SectionKeys {
    const char* Name;
    std::initializer_list<std::string_view> Keys;
};
const SectionKeys ApplicationKeys{"application", {"brightness", "brightness2D", "exposure"}};
const SectionKeys WindowKeys{"window", {"width", "height", "refreshRate", "fullscreen"}};
const SectionKeys* const Sections[] = {&ApplicationKeys, &WindowKeys};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Letters put in, left out or changed to turn one text into the other,
// ignoring case.
size_t EditDistance(std::string_view a, std::string_view b)
{
    const std::string x = Lower(a), y = Lower(b);
    std::vector<size_t> row(y.size() + 1);
    for (size_t j = 0; j <= y.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= x.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= y.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

// A known key close to an unknown one: a slip of one or two letters or of
// case ("window/widht", "Window"), or a known key put in the wrong section
// ("application/width"). Empty when none is.
std::string CloseKnownKey(const std::string& section, const std::string& name)
{
    constexpr size_t MostSlips = 2;
    const std::string path = section.empty() ? name : section + "/" + name;
    std::string closest;
    size_t best = MostSlips + 1;
    auto consider = [&](const std::string& known, size_t distance) {
        if (distance < best) {
            best = distance;
            closest = known;
        }
    };
    for (const SectionKeys* known : Sections) {
        // A key inside a section is no slip for a section's name.
        if (section.empty())
            consider(known->Name, EditDistance(path, known->Name));
        for (std::string_view key : known->Keys) {
            const std::string knownPath = std::string(known->Name) + "/" + std::string(key);
            consider(knownPath, std::min(EditDistance(path, knownPath), EditDistance(name, key)));
        }
    }
    return closest;
}

// An infinite or not-a-number brightness or exposure would blank or burn out
// every frame, so it is refused like a value of the wrong type.
template <typename T>
void ReadValue(const YAML::Node& map, const char* section, const char* key, const std::string& path, T& value,
               ApplicationConfig::Reading& reading)
{
    const YAML::Node node = map[key];
    if (!node.IsDefined())
        return;
    try {
        const T read = node.as<T>();
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(read))
                throw YAML::BadConversion(node.Mark());
        }
        value = read;
    } catch (const YAML::Exception&) {
        ENGINE_WARN("{0}: {1}/{2} has the wrong type; keeping {3}", path, section, key, value);
        reading = ApplicationConfig::Reading::InPart;
    }
}

void CheckWindowSize(const std::string& path, const char* key, int& value, int fallback,
                     ApplicationConfig::Reading& reading)
{
    if (value >= 1 && value <= ApplicationConfig::MaxWindowSize)
        return;
    ENGINE_WARN("{0}: window/{1} {2} is out of range (1..{3}); using {4}", path, key, value,
                ApplicationConfig::MaxWindowSize, fallback);
    value = fallback;
    reading = ApplicationConfig::Reading::InPart;
}

// A brightness or exposure of 0 or below is what the file asks for, and kept,
// but it draws everything it scales black: the player is told why.
void WarnIfDark(const std::string& path, const char* key, float value, const char* what)
{
    if (value > 0.0f)
        return;
    ENGINE_WARN("{0}: application/{1} is {2}, which turns {3} black (it takes a number above 0, 1 by default)", path,
                key, value, what);
}

// The keys of `map` (the root when `section` is empty) that the reader does
// not know, each named with its line, and a close known key when there is one;
// and each known key given again, whose later value is never read.
void WarnOfUnknownKeys(const YAML::Node& map, const std::string& section,
                       std::initializer_list<std::string_view> known, const std::string& path,
                       ApplicationConfig::Reading& reading)
{
    for (const UnknownKey& key : UnknownKeys(map, known)) {
        reading = ApplicationConfig::Reading::InPart;
        if (!key.IsName) {
            ENGINE_WARN("{0}: line {1}: a key that is not a name{2} is ignored", path, key.Line,
                        section.empty() ? "" : " in " + section);
            continue;
        }
        const std::string shown = section.empty() ? key.Name : section + "/" + key.Name;
        if (key.Repeated) {
            ENGINE_WARN("{0}: line {1}: a second {2} is ignored; only the first is read", path, key.Line, shown);
            continue;
        }
        const std::string close = CloseKnownKey(section, key.Name);
        if (close.empty())
            ENGINE_WARN("{0}: line {1}: {2} is not a setting; it is ignored", path, key.Line, shown);
        else
            ENGINE_WARN("{0}: line {1}: {2} is not a setting; it is ignored (did you mean {3}?)", path, key.Line,
                        shown, close);
    }
}

// The named map of the root, when present and a map, with its unknown keys
// warned of.
std::optional<YAML::Node> Section(const YAML::Node& root, const SectionKeys& section, const std::string& path,
                                  ApplicationConfig::Reading& reading)
{
    const YAML::Node node = root[section.Name];
    if (!node.IsDefined() || node.IsNull())
        return std::nullopt;
    if (!node.IsMap()) {
        ENGINE_WARN("{0}: {1} is not a map; ignoring it", path, section.Name);
        reading = ApplicationConfig::Reading::InPart;
        return std::nullopt;
    }
    WarnOfUnknownKeys(node, section.Name, section.Keys, path, reading);
    return node;
}

} // namespace

ApplicationConfig::ApplicationConfig(std::string path) : Path(std::move(path))
{
    Load(Path);
}

void ApplicationConfig::Load(const std::string& path)
{
    FileRead = Reading::NotRead;
    RegularFile file(path, ConfigFiles);
    if (file.GetProblem() == RegularFile::Problem::Missing) {
        ENGINE_WARN("{0} not found; using the default settings", path);
        return;
    }
    const std::optional<std::string> text = file.ReadText();
    if (!text) {
        ENGINE_WARN("{0} could not be read ({1}); using the default settings", path, file.Reason());
        return;
    }

    YAML::Node root;
    try {
        root = YAML::Load(*text);
    } catch (const YAML::Exception& e) {
        ENGINE_WARN("{0} could not be read (line {1}: {2}); using the default settings", path,
                    e.mark.is_null() ? 0 : e.mark.line + 1, YamlErrorInWords(e));
        return;
    }
    if (root.IsNull()) {
        // Nothing in it is passed over: every value is the default.
        FileRead = Reading::Whole;
        ENGINE_WARN("{0} is empty; using the default settings", path);
        return;
    }
    if (!root.IsMap()) {
        ENGINE_WARN("{0} does not hold a map; using the default settings", path);
        return;
    }

    FileRead = Reading::Whole;
    WarnOfUnknownKeys(root, "", {ApplicationKeys.Name, WindowKeys.Name}, path, FileRead);
    if (auto application = Section(root, ApplicationKeys, path, FileRead)) {
        ReadValue(*application, "application", "brightness", path, Brightness, FileRead);
        ReadValue(*application, "application", "brightness2D", path, Brightness2D, FileRead);
        ReadValue(*application, "application", "exposure", path, Exposure, FileRead);
        WarnIfDark(path, "brightness", Brightness, "the 3-D world");
        WarnIfDark(path, "brightness2D", Brightness2D, "the HUD and the menu");
        WarnIfDark(path, "exposure", Exposure, "the 3-D world");
    }

    if (auto window = Section(root, WindowKeys, path, FileRead)) {
        ReadValue(*window, "window", "width", path, Width, FileRead);
        ReadValue(*window, "window", "height", path, Height, FileRead);
        ReadValue(*window, "window", "refreshRate", path, RefreshRate, FileRead);
        ReadValue(*window, "window", "fullscreen", path, Fullscreen, FileRead);
        CheckWindowSize(path, "width", Width, DefaultWidth, FileRead);
        CheckWindowSize(path, "height", Height, DefaultHeight, FileRead);
    }
}

void ApplicationConfig::AddToStartupReport() const
{
    if (FileRead == Reading::NotRead)
        StartupReport::NotRead(Path);
    else if (FileRead == Reading::InPart)
        StartupReport::ReadInPart(Path);
}

} // namespace Engine
