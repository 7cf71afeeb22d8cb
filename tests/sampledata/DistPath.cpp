/*
 * Joins the parts before converting, so slashes in QV_DIST_DIR change too.
 */
#include "DistPath.h"

std::string DistPath(const char* relative) {
  std::string path = std::string("Z:") + QV_DIST_DIR + "/" + relative;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}
