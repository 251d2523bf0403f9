#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "foundation/YDebugLog.h"
#include "foundation/YException.h"
#include "foundation/YFormat.h"
#include "foundation/YTranslate.h"
#include "services/YFile.h"
#include "services/YSupportMail.h"

extern char** environ;

namespace
{
int SpawnDetached(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return error;
    // The child is reaped by a thread of its own, so no zombie stays and the
    // host's handling of SIGCHLD is left alone.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return 0;
}

YFile::Launcher s_launcher = SpawnDetached;
} // namespace

YFile::Launcher YFile::SetLauncher(Launcher launcher)
{
    Launcher previous = s_launcher;
    s_launcher = launcher != nullptr ? launcher : SpawnDetached;
    return previous;
}

void YFile::Execute(YString text, bool startProgram)
{
    std::string target = ToSystemPath(text);
    std::vector<std::string> arguments;
    if (!startProgram)
        arguments.push_back("xdg-open");
    arguments.push_back(target);
    int error = target.empty() ? ENOENT : s_launcher(arguments);
    if (error != 0)
    {
        YString message =
            YFormat(YTranslate("Could not execute file \"{0}\".")).Arg(text).ToString();
        YString reason = YGetLastErrorText(error);
        if (!reason.IsEmpty())
        {
            message.Append(" ");
            message.Append(reason);
        }
        throw YException(message);
    }
}

void YFile::ExecuteWWW(YString address)
{
    // A link operation's failures end here, as the callers expect.
    YRunGuarded("YFile::ExecuteWWW",
                [&]
                {
                    if (address.IsEmpty())
                        return;
                    if (address.FindNoCase(":", 0) < 0)
                        address = YString::ConcatLiteral("http://", address);
                    // Only web pages: another scheme or a path could start anything.
                    if (address.FindNoCase("http://", 0) != 0 &&
                        address.FindNoCase("https://", 0) != 0)
                        throw YException(YTranslate("Only web addresses can be opened."));
                    Execute(address);
                });
}

bool YFile::ExecuteMail(YString address, YString subject)
{
    return YRunGuarded("YFile::ExecuteMail",
                       [&] { Execute(YMakeSupportMailURI(address, subject)); });
}
