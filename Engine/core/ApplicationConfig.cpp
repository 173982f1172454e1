#include "Engine/core/ApplicationConfig.h"

#include <cmath>
#include <optional>
#include <type_traits>

#include <yaml-cpp/yaml.h>

#include "Engine/core/Log.h"
#include "Engine/core/RegularFile.h"
#include "Engine/core/YamlError.h"

namespace Engine {

namespace {

// A handful of settings: anything this large is not the settings file.
constexpr FileLimit ConfigFiles{Megabytes(1), "a settings file"};

// An infinite or not-a-number brightness or exposure would blank or burn out
// every frame, so it is refused like a value of the wrong type.
template <typename T>
void ReadValue(const YAML::Node& map, const char* section, const char* key, const std::string& path, T& value)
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
    }
}

void CheckWindowSize(const std::string& path, const char* key, int& value, int fallback)
{
    if (value >= 1 && value <= ApplicationConfig::MaxWindowSize)
        return;
    ENGINE_WARN("{0}: window/{1} {2} is out of range (1..{3}); using {4}", path, key, value,
                ApplicationConfig::MaxWindowSize, fallback);
    value = fallback;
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

// The named map of the root, when present and a map.
std::optional<YAML::Node> Section(const YAML::Node& root, const char* name, const std::string& path)
{
    const YAML::Node node = root[name];
    if (!node.IsDefined() || node.IsNull())
        return std::nullopt;
    if (!node.IsMap()) {
        ENGINE_WARN("{0}: {1} is not a map; ignoring it", path, name);
        return std::nullopt;
    }
    return node;
}

} // namespace

ApplicationConfig::ApplicationConfig(std::string path) : Path(std::move(path))
{
    Load(Path);
}

void ApplicationConfig::Load(const std::string& path)
{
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
        ENGINE_WARN("{0} is empty; using the default settings", path);
        return;
    }
    if (!root.IsMap()) {
        ENGINE_WARN("{0} does not hold a map; using the default settings", path);
        return;
    }

    if (auto application = Section(root, "application", path)) {
        ReadValue(*application, "application", "brightness", path, Brightness);
        ReadValue(*application, "application", "brightness2D", path, Brightness2D);
        ReadValue(*application, "application", "exposure", path, Exposure);
        WarnIfDark(path, "brightness", Brightness, "the 3-D world");
        WarnIfDark(path, "brightness2D", Brightness2D, "the HUD and the menu");
        WarnIfDark(path, "exposure", Exposure, "the 3-D world");
    }

    if (auto window = Section(root, "window", path)) {
        ReadValue(*window, "window", "width", path, Width);
        ReadValue(*window, "window", "height", path, Height);
        ReadValue(*window, "window", "refreshRate", path, RefreshRate);
        ReadValue(*window, "window", "fullscreen", path, Fullscreen);
        CheckWindowSize(path, "width", Width, DefaultWidth);
        CheckWindowSize(path, "height", Height, DefaultHeight);
    }
}

} // namespace Engine
