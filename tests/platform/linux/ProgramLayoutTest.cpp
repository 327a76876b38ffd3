/*
 * Checks that resource and helper paths follow from the program folder passed in, not from a fixed
 * prefix. Each test gets a fresh small usr/ tree in a temporary folder, builds a ProgramLayout
 * over its bin folder and compares the paths it gives.
 */
#include "platform/linux/desktop/ProgramLayout.h"
#include "platform/linux/desktop/InstalledResources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pulcro::testing {
namespace {

// An installed tree in a temporary folder: bin/, share/pulcro/resources with one sound, and
// libexec/pulcro with one executable helper and one plain file.
class ProgramLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir dir(root.path());
        ASSERT_TRUE(dir.mkpath("usr/bin"));
        ASSERT_TRUE(dir.mkpath("usr/share/pulcro/resources/Sounds"));
        ASSERT_TRUE(dir.mkpath("usr/libexec/pulcro"));
        // The files stay empty, since only their place and mode matter. Their folders must exist
        // by now, because opening a file for writing does not create them.
        write("usr/share/pulcro/resources/Sounds/level-up.m4a", QFile::ReadOwner);
        write("usr/libexec/pulcro/guard", QFile::ReadOwner | QFile::ExeOwner);
        write("usr/libexec/pulcro/notes", QFile::ReadOwner);
        // The target of the "../../bin/guard" row: it exists and is executable, so that row can
        // only be turned down for its name.
        write("usr/bin/guard", QFile::ReadOwner | QFile::ExeOwner);
    }
    void write(const QString& path, QFile::Permissions permissions) {
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Set after opening, because the file must exist first and these modes leave out the write
        // permission that opening needs.
        f.setPermissions(permissions);
    }
    QString bin() const { return root.filePath("usr/bin"); }

    QTemporaryDir root;
};

TEST_F(ProgramLayoutTest, resourcesAreFoundBesideTheProgramsFolder) {
    const ProgramLayout layout(bin());
    EXPECT_EQ(layout.resourceDir(), root.filePath("usr/share/pulcro/resources"));
    const InstalledResources resources(layout.resourceDir());
    EXPECT_EQ(resources.resourcePath("level-up", "m4a", "Sounds"),
              root.filePath("usr/share/pulcro/resources/Sounds/level-up.m4a").toStdString());
}

TEST_F(ProgramLayoutTest, theTreeMayBeMovedAsAWhole) {
    const QString moved = root.filePath("opt");
    // usr becomes opt before the layout is built, so a path that still held the old prefix would
    // not match.
    ASSERT_TRUE(QDir().rename(root.filePath("usr"), moved));
    const ProgramLayout layout(moved + "/bin");
    EXPECT_EQ(layout.resourceDir(), moved + "/share/pulcro/resources");
    EXPECT_EQ(layout.helperProgram("guard"), moved + "/libexec/pulcro/guard");
}

TEST_F(ProgramLayoutTest, onlyExecutableHelpersWithPlainNamesAreGiven) {
    const ProgramLayout layout(bin());
    struct Row {
        const char* name;
        bool found;
    };
    // "notes" exists but is not executable, "missing" does not exist, and the empty name and ".."
    // would lead to folders. "./guard" would reach the real helper and is still refused, because
    // it is more than a plain name.
    const Row rows[] = {
        {"guard", true}, {"notes", false},           {"missing", false},
        {"", false},     {"../../bin/guard", false}, {"./guard", false},
        {"..", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = layout.helperProgram(QString::fromLatin1(row.name));
        EXPECT_EQ(path.isEmpty(), !row.found);
        if (row.found) {
            EXPECT_EQ(path, root.filePath("usr/libexec/pulcro/guard"));
        }
    }
}

} // namespace
} // namespace pulcro::testing
