// The repair of a modified paths.xml: the text it gets, and the file that text goes to.
#pragma once

#include <string>

#include "client/WOTInfo.h"
#include "scanner/ScanResult.h"

namespace zelvar {

// The repaired paths.xml text: the server's copy when it may be used, ended by one line
// break (one of its own, or a line feed added when it has none), else the scanned lines
// without the foreign and dead records, each ended by CR LF.
std::string RepairedPathsXml(const RPathsXML& paths, bool useServerCopy, const std::string& serverText);

// Where the repaired text of the client's paths.xml is written: paths.xml itself, or, when
// it is a link, the file the link leads to, so that the link stays a link. Refusal says why
// nothing may be written: a link that leads nowhere, to no file, outside the client folder,
// into its game folders or to another of its main files.
struct RPathsXmlTarget {
  std::string Path;
  std::string Refusal;
};
RPathsXmlTarget PathsXmlWriteTarget(const RWOTInfo& client, const std::string& pathsXml);

// Writes text as the client's repaired paths.xml (in a dry run only the checks are made);
// the message is empty when it went through, and names the file and the reason when not.
std::string WriteRepairedPathsXml(const RWOTInfo& client, const std::string& pathsXml, const std::string& text,
                                  bool dryRun);

}  // namespace zelvar
