#include "platform/motion/ReduceMotion.h"

#include <QByteArray>
#include <QLibrary>
#include <QtGlobal>
#include <atomic>

namespace platform::motion {

namespace {

// -1 none, 0 false, 1 true: read on every tick, so kept lock-free.
std::atomic<int> overrideValue{-1};

// GNOME keeps its switch in GSettings. The settings library is loaded at run
// time, so the program neither needs its headers to build nor fails where it
// is missing; the schema is looked up before use because asking GSettings for
// an unknown schema ends the process.
class DesktopSettings {
  public:
    DesktopSettings() {
        if (qEnvironmentVariableIsEmpty("XDG_CURRENT_DESKTOP"))
            return; // no desktop session: nothing to read, and no backend chatter
        QLibrary gio(QStringLiteral("gio-2.0"), 0);
        if (!gio.load())
            return;
        using GetDefault = void* (*)();
        using Lookup = void* (*)(void*, const char*, int);
        using HasKey = int (*)(void*, const char*);
        using Unref = void (*)(void*);
        using NewSettings = void* (*)(const char*);
        auto getDefault = reinterpret_cast<GetDefault>(gio.resolve("g_settings_schema_source_get_default"));
        auto lookup = reinterpret_cast<Lookup>(gio.resolve("g_settings_schema_source_lookup"));
        auto hasKey = reinterpret_cast<HasKey>(gio.resolve("g_settings_schema_has_key"));
        auto unref = reinterpret_cast<Unref>(gio.resolve("g_settings_schema_unref"));
        auto newSettings = reinterpret_cast<NewSettings>(gio.resolve("g_settings_new"));
        m_getBoolean = reinterpret_cast<GetBoolean>(gio.resolve("g_settings_get_boolean"));
        if (!getDefault || !lookup || !hasKey || !unref || !newSettings || !m_getBoolean)
            return;
        void* source = getDefault();
        if (!source)
            return;
        void* schema = lookup(source, schemaId, 1);
        if (!schema)
            return;
        const bool usable = hasKey(schema, key) != 0;
        unref(schema);
        if (usable)
            m_settings = newSettings(schemaId); // kept for the life of the program
    }

    std::optional<bool> animationsEnabled() const {
        if (!m_settings)
            return std::nullopt;
        return m_getBoolean(m_settings, key) != 0;
    }

  private:
    using GetBoolean = int (*)(void*, const char*);
    static constexpr const char* schemaId = "org.gnome.desktop.interface";
    static constexpr const char* key = "enable-animations";
    void* m_settings = nullptr;
    GetBoolean m_getBoolean = nullptr;
};

} // namespace

std::optional<bool> parseSwitch(const char* text) {
    if (!text)
        return std::nullopt;
    const QByteArray word = QByteArray(text).trimmed().toLower();
    for (const char* yes : {"1", "true", "yes", "on"})
        if (word == yes)
            return true;
    for (const char* no : {"0", "false", "no", "off"})
        if (word == no)
            return false;
    return std::nullopt;
}

std::optional<bool> environmentValue() {
    const QByteArray raw = qgetenv("WAYVISTA_REDUCE_MOTION");
    if (raw.isNull())
        return std::nullopt;
    return parseSwitch(raw.constData());
}

std::optional<bool> desktopAnimationsEnabled() {
    static const DesktopSettings settings;
    return settings.animationsEnabled();
}

void setReduceMotionOverride(std::optional<bool> value) {
    overrideValue.store(value ? int(*value) : -1);
}

std::optional<bool> reduceMotionOverride() {
    const int value = overrideValue.load();
    if (value < 0)
        return std::nullopt;
    return value == 1;
}

bool reduceMotion() {
    if (const auto fixed = reduceMotionOverride())
        return *fixed;
    if (const auto fromEnvironment = environmentValue())
        return *fromEnvironment;
    if (const auto animations = desktopAnimationsEnabled())
        return !*animations;
    return false;
}

} // namespace platform::motion
