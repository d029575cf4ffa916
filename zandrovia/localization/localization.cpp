// Zandrovia localization: tables, loaders and lookup.
#include "zandrovia/localization/localization.h"

#include <algorithm>
#include <optional>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/text.h"

namespace morvane::locale {

namespace {

// Ends the process the way every load error does: an empty line, the
// message, exit code -1.
[[noreturn]] void Fatal(const std::string& message) {
    // Logs an empty line first so that the error message starts on a line of its own.
    platform::Log("");
    platform::RuntimeError(message);
}

// A JSON object from a file, or nullopt when the file is missing, empty,
// malformed or holds something other than an object.
std::optional<platform::Json> ReadJsonObject(const std::string& path) {
    // A file that cannot be read gives back an empty string, so this one check covers both a
    // missing file and an empty one.
    const std::string text = platform::LoadString(path);
    if (text.empty()) return std::nullopt;
    std::optional<platform::Json> json = platform::ParseJson(text);
    if (!json || !json->is_object()) return std::nullopt;
    return json;
}

// The INI text as trimmed, non-empty lines.
std::vector<std::string> IniLines(const std::string& path) {
    std::string text = platform::LoadString(path);
    // Windows and old Mac line ends are turned into "\n" first, so the one split below works for
    // all of them.
    text = platform::Replace(text, "\r\n", "\n");
    text = platform::Replace(text, "\r", "\n");
    std::vector<std::string> lines;
    for (const std::string& raw : platform::Split(text, "\n")) {
        std::string line = platform::Trim(raw);
        // Blank lines are dropped here, which is what lets IsSection read line[0] without a length
        // check.
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

// Callers only pass lines from IniLines, which are trimmed and never empty.
bool IsSection(const std::string& line) { return line[0] == '['; }

// A pair line into the table; text from a second "=" on is dropped. A line
// without "=" holds no pair.
void AddPair(Table& table, const std::string& line) {
    const std::vector<std::string> parts = platform::Split(line, "=");
    // Splitting "title=A=B" gives three parts, and only "A" is stored. A line with no "=" gives
    // one part and adds nothing.
    if (parts.size() < 2) return;
    // A written backslash-n in the value becomes a real line break. For example, "hint =
    // Tap\nhere" is stored as two lines.
    table[platform::Trim(parts[0])] = platform::Replace(platform::Trim(parts[1]), "\\n", "\n");
}

}  // namespace

bool TextLess::operator()(const std::string& a, const std::string& b) const {
    // UTF-8 byte order agrees with UTF-16 code-unit order up to the first
    // difference; only a difference at a non-ASCII character needs the full
    // comparison. Keys are ASCII, so lookups stay free of allocations.
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    // Every byte matched up to the shorter length, so the shorter string sorts first; "ab" comes
    // before "abc".
    if (i == n) return a.size() < b.size();
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    // Both bytes are ASCII, so comparing the bytes gives the same order as the full comparison.
    if (ca < 0x80 && cb < 0x80) return ca < cb;
    // At least one byte starts a non-ASCII character here, so the platform's full comparison
    // decides.
    return platform::Compare(a, b) < 0;
}

// --- Loaders -------------------------------------------------------------------

std::shared_ptr<LocInfo> LocInfo::Parse(const platform::Json& object) {
    auto info = std::make_shared<LocInfo>();
    // A value that is not an object gives a LocInfo with its default values, not an error.
    if (!object.is_object()) return info;
    if (auto it = object.find("default"); it != object.end()) info->defaultLang = JsonText(*it);
    if (auto it = object.find("format"); it != object.end()) info->format = JsonText(*it);
    if (auto it = object.find("langs"); it != object.end() && it->is_array()) {
        // Every entry of "langs" is turned to text, so a number in the list becomes its printed
        // form.
        for (const platform::Json& code : *it) info->langs.push_back(JsonText(code));
    }
    return info;
}

std::string JsonText(const platform::Json& value) {
    switch (value.type()) {
        case platform::Json::value_t::string: return value.get<std::string>();
        case platform::Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case platform::Json::value_t::null: return "null";
        case platform::Json::value_t::number_integer:
        case platform::Json::value_t::number_unsigned:
        // All three number kinds go through a double with 17 significant digits: 3 prints as "3"
        // and 0.1 prints as "0.10000000000000001".
        case platform::Json::value_t::number_float: return platform::FormatFloat("%.17g", value.get<double>());
        // Arrays and objects have no text form and become empty strings.
        default: return "";
    }
}

TablePtr JsonLocLoader::FromJson(const platform::Json& object) {
    auto table = std::make_shared<Table>();
    if (!object.is_object()) return table;
    // Every member becomes an entry keyed by its name, with nested values flattened by JsonText.
    for (auto it = object.begin(); it != object.end(); ++it) (*table)[it.key()] = JsonText(it.value());
    return table;
}

TablePtr JsonLocLoader::LoadLang(const std::string& path, const std::string& lang) {
    const std::optional<platform::Json> json = ReadJsonObject(path);
    if (!json) return nullptr;
    const auto member = json->find(lang);
    if (member == json->end() || !member->is_object()) return nullptr;
    // The loader's data is replaced, not merged, so after this it holds only the one language just
    // read.
    data = std::make_shared<Tables>();
    (*data)[lang] = FromJson(*member);
    return (*data)[lang];
}

TablesPtr JsonLocLoader::LoadAll(const std::string& path) {
    const std::optional<platform::Json> json = ReadJsonObject(path);
    // A missing or unreadable file is parsed as an empty object. That leaves defaultLang and langs
    // empty and returns an empty set of tables.
    const std::shared_ptr<LocInfo> info = LocInfo::Parse(json ? *json : platform::Json::object());
    defaultLang = info->defaultLang;
    format = "json";
    langs = info->langs;
    data = std::make_shared<Tables>();
    if (!json) return data;
    // Only the codes listed under "langs" are loaded. Any other top-level member, and any listed
    // code that is not an object, is skipped.
    for (const std::string& code : langs) {
        const auto member = json->find(code);
        if (member == json->end() || !member->is_object()) continue;
        (*data)[code] = FromJson(*member);
    }
    return data;
}

TablePtr IniLocLoader::LoadLang(const std::string& path, const std::string& lang) {
    data = std::make_shared<Tables>();
    auto table = std::make_shared<Table>();
    for (const std::string& line : IniLines(path)) {
        if (!IsSection(line)) AddPair(*table, line);
    }
    (*data)[lang] = table;
    return table;
}

TablesPtr IniLocLoader::LoadAll(const std::string& path) {
    data = std::make_shared<Tables>();
    TablePtr current;
    for (const std::string& line : IniLines(path)) {
        if (IsSection(line)) {
            // The first and last characters are removed, so "[en]" becomes "en". A line that is
            // only "[" gives an empty name.
            const std::string name = line.size() >= 2 ? line.substr(1, line.size() - 2) : std::string();
            current = std::make_shared<Table>();
            (*data)[name] = current;
        } else if (current) {
            AddPair(*current, line);
        }
    }
    defaultLang.clear();
    langs.clear();
    // The "info" section is loaded like any other language table, and it also supplies the default
    // language and the list of languages.
    if (const auto info = data->find("info"); info != data->end()) {
        const Table& table = *info->second;
        if (const auto it = table.find("default"); it != table.end()) defaultLang = it->second;
        // The list is split on commas exactly as written, so "en, de" yields " de" with its space
        // kept.
        if (const auto it = table.find("langs"); it != table.end()) langs = platform::Split(it->second, ",");
    }
    format = "ini";
    return data;
}

// --- Localization ----------------------------------------------------------------

std::map<std::string, std::shared_ptr<LocLoader>, TextLess> Localization::Loaders;
std::vector<ValuesProvider> Localization::ValuesProviders;
std::shared_ptr<Localization> LocInstance;

Localization::Localization(const std::string& defaultLang) : defaultLang(defaultLang) {
    // Constructing an instance registers the two built-in formats again, replacing any loader
    // already registered under "json" or "ini".
    RegisterLoader("json", std::make_shared<JsonLocLoader>());
    RegisterLoader("ini", std::make_shared<IniLocLoader>());
}

void Localization::RegisterLoader(const std::string& format, std::shared_ptr<LocLoader> loader) {
    // A later registration under the same format replaces the earlier one.
    Loaders[format] = std::move(loader);
}

std::string FormatOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return "";
    // A dot followed by a "/" belongs to a folder name: "loc.d/texts" gives "", while "texts.json"
    // gives "json".
    if (path.find('/', dot) != std::string::npos) return "";
    return path.substr(dot + 1);
}

void Localization::Load(const std::string& path, const std::string& lang) {
    this->path = path;
    // An empty lang falls back to the default given to the constructor, because the file's own
    // default has not been read yet.
    this->lang = lang.empty() ? defaultLang : lang;
    switch (platform::GetFileType(platform::RealPath(path))) {
        case platform::FileType::File: LoadFile(path); break;
        case platform::FileType::Directory: LoadFolder(path); break;
        default:
            // singleFile is set here so that a later SetLang does not try to reload a folder that
            // does not exist.
            singleFile = true;
            dict = nullptr;
            // A load that leaves the game without its texts is said in one
            // line, and the game goes on with the keys' fallback texts.
            platform::Log("Localization file not found: " + path);
            break;
    }
    // onChanged runs on every path, including when the file was not found.
    if (onChanged) onChanged();
}

void Localization::LoadFile(const std::string& path) {
    format = FormatOf(path);
    const auto loader = Loaders.find(format);
    // The loader is chosen only by the file's extension, so a path without one is fatal.
    if (loader == Loaders.end() || !loader->second) Fatal("Unsupported format - '" + format + "' !");
    data = loader->second->LoadAll(platform::RealPath(path));
    if (!data) data = std::make_shared<Tables>();
    langs = loader->second->langs;
    defaultLang = loader->second->defaultLang;
    // If the requested language has no table, dict stays null and every lookup falls back to the
    // "$$key$$" text.
    const auto table = data->find(lang);
    dict = table == data->end() ? nullptr : table->second;
    singleFile = true;
    // No tables at all means the file was unreadable. Tables without this language are reported
    // separately.
    if (data->empty()) {
        platform::Log("Localization file not readable: " + path);
    } else if (!dict) {
        platform::Log("Localization file has no texts for " + lang + ": " + path);
    }
}

void Localization::LoadFolder(const std::string& dir) {
    const std::string folder = platform::EndsWith(dir, "/") ? dir : dir + "/";
    // A folder must contain info.json, and without it the process ends.
    const std::optional<platform::Json> json = ReadJsonObject(platform::RealPath(folder + "info.json"));
    if (!json) Fatal("Can't load localization config from " + folder + "info.json!");
    const std::shared_ptr<LocInfo> info = LocInfo::Parse(*json);
    defaultLang = info->defaultLang;
    // In folder mode the format comes from info.json rather than from a file extension.
    format = info->format;
    langs = info->langs;
    const auto loader = Loaders.find(format);
    if (loader == Loaders.end() || !loader->second) Fatal("Unsupported format - '" + format + "' !");
    // The language file's path is the folder, the language and the format: "loc/" with "de" and
    // "json" gives "loc/de.json".
    dict = loader->second->LoadLang(platform::RealPath(folder + lang + "." + format), lang);
    singleFile = false;
    if (!dict) Fatal("Can't load localization data for " + lang + " lang!");
}

std::string Localization::_idx(const std::string& key) {
    // Providers are asked in the order they were registered, and the first one that sets found
    // wins, even with an empty text.
    for (const ValuesProvider& provider : ValuesProviders) {
        bool found = false;
        std::string text = provider ? provider(key, found) : std::string();
        if (found) return text;
    }
    // Overrides only apply to the current language and take precedence over the loaded table.
    if (!overrides.empty()) {
        const auto table = overrides.find(lang);
        if (table != overrides.end() && table->second) {
            const auto it = table->second->find(key);
            if (it != table->second->end()) return it->second;
        }
    }
    // A null dict is replaced by an empty table, so the fallback below always has somewhere to be
    // stored.
    if (!dict) dict = std::make_shared<Table>();
    const auto it = dict->find(key);
    if (it != dict->end()) return it->second;
    // A missing key "tut_ship" gives "$$tut_ship$$". It is stored in dict, so later lookups find
    // it there, and it stays until the next load or SetLang replaces dict.
    std::string fallback = "$$" + key + "$$";
    (*dict)[key] = fallback;
    return fallback;
}

// --- Bindings, overrides and the language switch ---------------------------------

LocCallback::LocCallback(void (*function)(const std::string&))
    : target_(function ? std::make_shared<FunctionTarget>(function) : nullptr) {}

bool LocCallback::operator==(const LocCallback& other) const {
    // Two empty callbacks are equal to each other, and an empty one never equals a non-empty one.
    if (!target_ || !other.target_) return target_ == other.target_;
    return target_->Same(*other.target_);
}

void Localization::RegisterValuesProvider(ValuesProvider provider) { ValuesProviders.push_back(std::move(provider)); }

void Localization::Bind(const std::string& key, const LocCallback& callback) {
    // The callback gets the current text straight away, before it is stored for later passes.
    const std::string text = _idx(key);
    callback(text);
    std::vector<LocCallback>& list = bindings[key];
    // Binding the same callback to the same key twice keeps only one entry, so it is called once
    // per pass.
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
}

void Localization::UnBind(const LocCallback& callback) {
    // Only the first match is removed, searching keys in map order. A callback bound under several
    // keys needs one UnBind for each key.
    for (auto& [key, list] : bindings) {
        const auto it = std::find(list.begin(), list.end(), callback);
        if (it != list.end()) {
            list.erase(it);
            return;
        }
    }
}

void Localization::ReLocalizeKey(const std::string& key) {
    const auto found = bindings.find(key);
    if (found == bindings.end()) return;
    // The pass walks a copy, since a callback may bind and unbind.
    ReLocalize_(key, std::vector<LocCallback>(found->second));
}

void Localization::ReLocalizeAll() {
    // One copy for the whole pass: a callback bound to a later key while the
    // pass runs has had its text from Bind already.
    const auto pass = bindings;
    for (const auto& [key, callbacks] : pass) ReLocalize_(key, callbacks);
}

void Localization::ReLocalize_(const std::string& key, const std::vector<LocCallback>& callbacks) {
    for (const LocCallback& callback : callbacks) {
        // A callback unbound by an earlier one is not called: it may belong
        // to a LocString that the earlier one destroyed.
        const auto list = bindings.find(key);
        const bool bound = list != bindings.end() &&
                           std::find(list->second.begin(), list->second.end(), callback) != list->second.end();
        // The text is looked up again for each callback, so a change made by an earlier callback
        // is seen by the later ones.
        if (bound) callback(_idx(key));
    }
}

void Localization::AddOverrided(const std::string& lang, const std::string& key, const std::string& text,
                                bool reLocalize) {
    TablePtr& table = overrides[lang];
    if (!table) table = std::make_shared<Table>();
    (*table)[key] = text;
    // Without reLocalize the new text only reaches bound callbacks on the next pass or Bind.
    if (reLocalize) ReLocalizeKey(key);
}

void Localization::RemoveOverrided(const std::string& lang, const std::string& key) {
    const auto table = overrides.find(lang);
    // No pass is run here, so bound callbacks keep the override's text until the next ReLocalize.
    if (table != overrides.end() && table->second) table->second->erase(key);
}

void Localization::SetLang(const std::string& lang, bool force) {
    // The check compares against the raw argument, so the same language is skipped unless force is
    // set.
    if (lang == this->lang && !force) return;
    this->lang = lang.empty() ? defaultLang : lang;
    if (singleFile) {
        // Switching language within a single file only swaps the table. A language that is not in
        // the data leaves dict null.
        dict = nullptr;
        if (data) {
            const auto table = data->find(this->lang);
            if (table != data->end()) dict = table->second;
        }
    } else {
        // In folder mode the new language's file is read from disk, and a missing file ends the
        // process.
        LoadFolder(path);
    }
    // Bound callbacks are refreshed before onChanged runs, so a listener sees texts that are
    // already updated.
    ReLocalizeAll();
    if (onChanged) onChanged();
}

void InitLocalizationModule() {
    // The guard makes a second call do nothing, even if LocInstance has been cleared since.
    static bool done = false;
    if (done) return;
    done = true;
    // The static tables are cleared before the instance is built, and the constructor then
    // registers the json and ini loaders again.
    Localization::Loaders.clear();
    Localization::ValuesProviders.clear();
    LocInstance = std::make_shared<Localization>("en");
}

std::string Localize(const std::string& key) {
    // The first lookup creates the instance with "en" as its default, so no explicit start-up call
    // is needed.
    if (!LocInstance) InitLocalizationModule();
    return (*LocInstance)[key];
}

LocCallback LocBind(const std::string& key, const LocCallback& callback) {
    if (!LocInstance) InitLocalizationModule();
    LocInstance->Bind(key, callback);
    // The callback is returned so the caller can keep it and later pass it to UnBind.
    return callback;
}

}  // namespace morvane::locale
