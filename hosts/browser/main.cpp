// The browser edition's entry point: the page's query (?screen=WxH, ?iteration-ns=NS, as the
// desktop's --screen and --iteration-ns), the browser host, then the application's InitInstance
// and the message loop, which sleeps through asyncify between events. A bad query shows its
// one line on the page instead of the board.
#include "hosts/browser/browser_host.h"
#include "platform/app.h"
#include "platform/command_line.h"
#include "platform/emulated_processor.h"
#include "platform/emulated_screen.h"
#include "platform/message_pump.h"
#include "platform/messages.h"
#include <emscripten.h>
#include <cstdlib>
#include <string>
#include <vector>

// The query's value of `name`, decoded, or the page's choice (index.html's sumbrixQuery); null
// when it has neither (the caller frees it).
EM_JS(char*, js_query, (const char* name), {
    const value = sumbrixQuery(UTF8ToString(name));
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});
// The page's one line instead of the board (index.html's sumbrixMessage).
EM_JS(void, js_show_message, (const char* text), { sumbrixMessage(UTF8ToString(text)); });

namespace {
// The query as the desktop's command line: ?screen= is --screen, ?iteration-ns= --iteration-ns.
std::vector<std::string> QueryAsArguments() {
    std::vector<std::string> args;
    for (const char* name : {"screen", "iteration-ns"}) {
        if (char* value = js_query(name)) {
            args.push_back(std::string("--") + name);
            args.push_back(value);
            std::free(value);
        }
    }
    return args;
}
// The option parser's line in the page's terms: "--screen 5000x5000 is ..." becomes
// "?screen=5000x5000 is ...", "--screen wants ..." "?screen= wants ...".
std::string InQueryTerms(std::string line) {
    for (const char* name : {"screen", "iteration-ns"}) {
        const std::string option = std::string("--") + name, query = std::string("?") + name + "=";
        for (size_t at = line.find(option); at != std::string::npos; at = line.find(option, at)) {
            const bool valueFollows = line.compare(at + option.size(), 1, " ") == 0 &&
                                      line.compare(at + option.size() + 1, 5, "wants") != 0 &&
                                      line.compare(at + option.size() + 1, 5, "needs") != 0;
            line.replace(at, option.size() + (valueFollows ? 1 : 0), query);
            at += query.size();
        }
    }
    return line;
}
} // namespace

int main() {
    const platform::Options options = platform::ParseOptions(QueryAsArguments());
    if (!options.error.empty()) {
        js_show_message(("Sumbrix: " + InQueryTerms(options.error)).c_str());
        return 2;
    }
    platform::InstallBrowserHost();
    platform::SetEmulatedScreen(options.screen);
    platform::SetIterationPs(options.iterationPs);
    CWinApp* app = AfxGetApp();
    if (!app || !app->InitInstance()) return 1;
    platform::RunMessageLoop();
    const int code = app->ExitInstance();
    js_show_message("Sumbrix has ended. Reload the page to play again.");
    return code;
}
