#include "settings/Options.h"

#include <gtest/gtest.h>

#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/FakeSettingsWindow.h"
#include "support/TempFolder.h"

namespace skimby {
namespace {

class OptionsTest : public ::testing::Test {
  protected:
    TTempFolder dir;
    const std::string ini = dir.File("Skimby.ini");
};

TEST_F(OptionsTest, EveryOptionRoundTripsThroughTheSettingsFile) {
    TOptions o;
    o.Reconnect = true;
    o.StallMinutes = 30;
    o.Fold = true;
    o.FoldMinutes = 3;
    o.Bands = "40m,20m";
    o.Modes = "CW,RTTY";
    o.Tune = true;
    o.RadioModel = 1;
    o.RadioPort = "/dev/ttyUSB0";
    o.RadioSpeed = 38400;
    SaveOptions(o, ini);
    EXPECT_EQ(LoadOptions(ini), o);
}

TEST_F(OptionsTest, MissingDamagedAndOutOfRangeValuesGiveTheDefaults) {
    const char* files[] = {
        "",
        "[Options]\nReconnect=yes\nStallMinutes=0\nFold=on\nFoldMinutes=-5\nTune=\n"
        "[Radio]\nModel=0\nPort=\nSpeed=-1\n",
        "[Options]\nStallMinutes=1441\nFoldMinutes=2147483647\n[Radio]\nModel=x\nSpeed=99999999\n",
    };
    for (const char* file : files) {
        WriteBytes(ini, file);
        EXPECT_EQ(LoadOptions(ini), TOptions()) << file;
    }
    std::remove(ini.c_str());
    EXPECT_EQ(LoadOptions(ini), TOptions());  // no file at all
}

TEST_F(OptionsTest, AFileThatNeverHeldAnOptionGetsNoneWhileAllAreAtTheirDefaults) {
    TFakeSettingsWindow window;
    SaveSettings(window, ini);
    const std::string described = ReadBytes(ini);
    SaveOptions(TOptions(), ini);
    EXPECT_EQ(ReadBytes(ini), described);
}

TEST_F(OptionsTest, AnOptionSwitchedBackOffIsWrittenAsOff) {
    TOptions on;
    on.Reconnect = true;
    SaveOptions(on, ini);
    SaveOptions(TOptions(), ini);
    EXPECT_NE(ReadBytes(ini).find("Reconnect=0"), std::string::npos);
    EXPECT_EQ(LoadOptions(ini), TOptions());
}

TEST_F(OptionsTest, AnUnwritableFileRaisesTheSettingsError) {
    TOptions on;
    on.Fold = true;
    const std::string folder = dir.Path() + "sub/";
    EXPECT_THROW(SaveOptions(on, folder + "missing/Skimby.ini"), EIniFileException);
}

}  // namespace
}  // namespace skimby
