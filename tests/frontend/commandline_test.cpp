#include "app/commandline.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST(CommandLine, JoinsArgumentsAndMakesExistingRelativePathsAbsolute) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("m"));
    QFile f(dir.filePath(QStringLiteral("m/my movie.swf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString abs = dir.filePath(QStringLiteral("m/my movie.swf"));
    struct Case {
        QStringList args;
        QString want;
    };
    const Case cases[] = {
        {{}, QString()},
        {{"m/my", "movie.swf"}, abs},            // split by the shell, joined again
        {{"\"m/my movie.swf\""}, abs},           // quoted as one argument
        {{abs}, abs},                            // absolute stays as given
        {{"m/missing.swf"}, "m/missing.swf"},    // no such file: kept as typed
        {{"m/my movie.SWF"}, "m/my movie.SWF"},  // another name: kept as typed
        {{"\"m/x.swf"}, "\"m/x.swf"},            // odd quoting left for the player
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandLineArgument(c.args, dir.path()), c.want)
            << c.args.join('|').toStdString();
}

// Several arguments each naming an existing file, whose joined text names none, are taken
// as files; anything else joins as before.
TEST(CommandLine, SeveralExistingFilesAreTakenApart) {
    QTemporaryDir dir;
    for (const char* name : {"a.swf", "b.swf", "my film.swf"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString d = dir.path();
    EXPECT_EQ(commandLineFiles({"a.swf", d + "/b.swf"}, d),
              QStringList({d + "/a.swf", d + "/b.swf"}));
    EXPECT_EQ(commandLineFiles({"my", "film.swf"}, d), QStringList());  // one path split
    EXPECT_EQ(commandLineFiles({"a.swf", "missing.swf"}, d), QStringList());
    EXPECT_EQ(commandLineFiles({"a.swf"}, d), QStringList());
}
