// The program's modules as the build makes them: each offers its entry under the name the
// loader asks for, and what the entry makes works.
#include "ModuleLoader.h"

#include "DatagramSocket.h"
#include "SoundPlayer.h"

#include <gmock/gmock.h>
#include <memory>

namespace kelvane::testing {
namespace {

using ::testing::HasSubstr;

const QStringList kBuiltModules{QStringLiteral(KELVANE_MODULE_FOLDER)};

TEST(ModuleLoader, TheAudioModuleMakesAPlayer) {
    QString error;
    const auto create = reinterpret_cast<SoundPlayer* (*)(std::shared_ptr<SoundState>*)>(
        ModuleLoader::resolve(ModuleLoader::kSoundPlayer, kBuiltModules, &error));
    ASSERT_NE(create, nullptr) << error.toStdString();
    auto state = std::make_shared<SoundState>();
    const std::unique_ptr<SoundPlayer> player(create(&state));
    ASSERT_NE(player, nullptr);
    player->play(QString(), false); // only stops
    EXPECT_FALSE(state->playing);
}

TEST(ModuleLoader, TheNetworkModuleMakesAClosedUdpSocket) {
    QString error;
    const auto create = reinterpret_cast<DatagramSocket* (*)()>(
        ModuleLoader::resolve(ModuleLoader::kTimeServerSocket, kBuiltModules, &error));
    ASSERT_NE(create, nullptr) << error.toStdString();
    const std::unique_ptr<DatagramSocket> socket(create());
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->protocol(), "udp");
    socket->setPort("123"); // closed: it takes the setting
    EXPECT_EQ(socket->port(), "123");
}

TEST(ModuleLoader, AMissingModuleOrFunctionIsNamed) {
    QString error;
    EXPECT_EQ(ModuleLoader::resolve({"kelvane-nonexistent", "entry"}, kBuiltModules, &error),
              nullptr);
    EXPECT_THAT(error.toStdString(), HasSubstr("kelvane-nonexistent"));
    EXPECT_EQ(ModuleLoader::resolve({"kelvane-audio", "no_such_entry"}, kBuiltModules, &error),
              nullptr);
    EXPECT_THAT(error.toStdString(), HasSubstr("no_such_entry"));
}

} // namespace
} // namespace kelvane::testing
