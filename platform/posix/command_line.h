// The stand-in's side of the process's command line: what a POSIX main()
// was given becomes what GetCommandLineW shows, as a Windows parent would
// have written it for CreateProcessW.
#pragma once

#include <string>
#include <vector>

namespace standin {

// hostArguments: the program first, then its arguments, each as the host's
// bytes (UTF-8, or any bytes a host name may hold). Until this is called the
// command line is the executable's path alone.
void SetCommandLineArguments(const std::vector<std::string>& hostArguments);

}  // namespace standin
