// The recording fakes behave as a user at the real choosers would: answers in script order, a
// cancel once the script is used up, a folder the request refuses cannot be chosen, a picked
// project row gives its code, name and source index.

#include "support/RecordingDesktopOpener.h"
#include "support/RecordingFileChooser.h"
#include "support/RecordingFolderChooser.h"
#include "support/RecordingProjectChooser.h"

#include <gtest/gtest.h>

namespace
{
TEST(RecordingChoosers, AnswerInScriptOrderThenCancel)
{
    RecordingFileChooser files;
    files.script({"/data/a.mdb", std::nullopt});
    IFileChooser::Request request;
    request.title = "选择工程地质勘察数据库";
    std::string path = "before";
    EXPECT_TRUE(files.ChooseFile(request, path));
    EXPECT_EQ(path, "/data/a.mdb");
    EXPECT_FALSE(files.ChooseFile(request, path));
    EXPECT_FALSE(files.ChooseFile(request, path));
    EXPECT_EQ(path, "/data/a.mdb");
    ASSERT_EQ(files.requests.size(), 3u);
    EXPECT_EQ(files.requests[0].title, "选择工程地质勘察数据库");
}

TEST(RecordingChoosers, ARefusedFolderCannotBeChosen)
{
    RecordingFolderChooser folders;
    folders.script({"/work/bad", "/work/good"});
    IFolderChooser::Request request;
    request.validate = [](const std::string& folder, std::string& status) {
        status = folder == "/work/good" ? "" : "不是工作路径";
        return status.empty();
    };
    std::string folder;
    EXPECT_FALSE(folders.ChooseFolder(request, folder));
    EXPECT_TRUE(folders.ChooseFolder(request, folder));
    EXPECT_EQ(folder, "/work/good");
    EXPECT_EQ(folders.statusTexts, (std::vector<std::string>{"不是工作路径", ""}));
}

TEST(RecordingChoosers, PickedProjectRowAndOpenedFiles)
{
    RecordingProjectChooser projects;
    projects.script({1, 5});
    IProjectChooser::Offer offer{{"A", "B"}, {"甲", "乙"}, {3, 4}, {0, 0}, {}};
    IProjectChooser::Choice choice;
    ASSERT_TRUE(projects.ChooseProject(offer, choice));
    EXPECT_EQ(choice.code, "B");
    EXPECT_EQ(choice.name, "乙");
    EXPECT_EQ(choice.sourceIndex, 4);
    EXPECT_FALSE(projects.ChooseProject(offer, choice));
    EXPECT_EQ(projects.offers.size(), 2u);

    RecordingDesktopOpener desktop;
    desktop.result = false;
    EXPECT_FALSE(desktop.OpenFile("/out/Res钻孔.xlsx"));
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"/out/Res钻孔.xlsx"});
}
} // namespace
