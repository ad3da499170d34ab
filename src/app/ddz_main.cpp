// Desktop entry of the client.
#include "qapFW/util/Log.h"

int main(int argc, char** argv) {
  installFrameworkLogging();
  echoInfo("ddz client starting");
  return 0;
}
