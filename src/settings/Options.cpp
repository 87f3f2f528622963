#include "settings/Options.h"

#include "settings/IniFile.h"

namespace skimby {

namespace {

const std::string OptionsSection = "Options";
const std::string RadioSection = "Radio";

int ReadBounded(const TIniFile& ini, const std::string& section, const std::string& key, int def,
                int low, int high) {
    const int value = ini.ReadInteger(section, key, def);
    return value >= low && value <= high ? value : def;
}

bool HasKey(const TIniFile& ini, const std::string& section, const std::string& key) {
    // Two different defaults both come back only for a missing key.
    return ini.ReadString(section, key, "0") != "0" || ini.ReadString(section, key, "1") != "1";
}

// Writes the key when its value is not the default or the file has it.
class TOptionWriter {
  public:
    explicit TOptionWriter(const std::string& settingsFile) : Ini(settingsFile) {}

    void Bool(const std::string& section, const std::string& key, bool value, bool def) {
        if (Wanted(section, key, value != def)) Ini.WriteBool(section, key, value);
    }
    void Integer(const std::string& section, const std::string& key, int value, int def) {
        if (Wanted(section, key, value != def)) Ini.WriteInteger(section, key, value);
    }
    void Text(const std::string& section, const std::string& key, const std::string& value,
              const std::string& def) {
        if (Wanted(section, key, value != def)) Ini.WriteString(section, key, value);
    }

  private:
    bool Wanted(const std::string& section, const std::string& key, bool changed) const {
        return changed || HasKey(Ini, section, key);
    }

    TIniFile Ini;
};

}  // namespace

TOptions LoadOptions(const std::string& settingsFile) {
    const TIniFile ini(settingsFile);
    const TOptions def;
    TOptions o;
    o.Reconnect = ini.ReadBool(OptionsSection, "Reconnect", def.Reconnect);
    o.StallMinutes = ReadBounded(ini, OptionsSection, "StallMinutes", def.StallMinutes,
                                 MinOptionMinutes, MaxOptionMinutes);
    o.Fold = ini.ReadBool(OptionsSection, "Fold", def.Fold);
    o.FoldMinutes = ReadBounded(ini, OptionsSection, "FoldMinutes", def.FoldMinutes,
                                MinOptionMinutes, MaxOptionMinutes);
    o.Bands = ini.ReadString(OptionsSection, "Bands", def.Bands);
    o.Modes = ini.ReadString(OptionsSection, "Modes", def.Modes);
    o.Tune = ini.ReadBool(OptionsSection, "Tune", def.Tune);
    o.RadioModel = ReadBounded(ini, RadioSection, "Model", def.RadioModel, 1, MaxRadioModel);
    o.RadioPort = ini.ReadString(RadioSection, "Port", def.RadioPort);
    if (o.RadioPort.empty() || o.RadioPort.size() > MaxRadioPortLength) o.RadioPort = def.RadioPort;
    o.RadioSpeed = ReadBounded(ini, RadioSection, "Speed", def.RadioSpeed, 0, MaxRadioSpeed);
    return o;
}

void SaveOptions(const TOptions& o, const std::string& settingsFile) {
    const TOptions def;
    TOptionWriter w(settingsFile);
    w.Bool(OptionsSection, "Reconnect", o.Reconnect, def.Reconnect);
    w.Integer(OptionsSection, "StallMinutes", o.StallMinutes, def.StallMinutes);
    w.Bool(OptionsSection, "Fold", o.Fold, def.Fold);
    w.Integer(OptionsSection, "FoldMinutes", o.FoldMinutes, def.FoldMinutes);
    w.Text(OptionsSection, "Bands", o.Bands, def.Bands);
    w.Text(OptionsSection, "Modes", o.Modes, def.Modes);
    w.Bool(OptionsSection, "Tune", o.Tune, def.Tune);
    w.Integer(RadioSection, "Model", o.RadioModel, def.RadioModel);
    w.Text(RadioSection, "Port", o.RadioPort, def.RadioPort);
    w.Integer(RadioSection, "Speed", o.RadioSpeed, def.RadioSpeed);
}

}  // namespace skimby
