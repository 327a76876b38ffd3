// Anchors the view-model library when no folder has added sources yet.
