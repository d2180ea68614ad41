// StreamContent, UrlPost, MoveUrlDataToBin, UrlProgressToDyn and
// SetUrlLimits: argument checks and log lines here, the work in
// ZyDownloadManager. (CallBrowser and NetworkConnectionAvail live with the
// utility and client commands.)
#pragma once

namespace zy {

class AssetSystem;
class ZyCommandProcessor;
class ZyDownloadManager;

void RegisterDownloadCommands(ZyCommandProcessor& commands, ZyDownloadManager& downloads,
                              AssetSystem& assets);

}  // namespace zy
