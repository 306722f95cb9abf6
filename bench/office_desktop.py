"""The desktop of the office that QUARVEL_UNO_PIPE names, for the python3-uno
comparison scripts beside the benchmarks."""
import os
import sys

import uno


def desktop():
    pipe = os.environ["QUARVEL_UNO_PIPE"]
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    return ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)


def leave(code):
    """Ends the script without tearing down the office bridge: that teardown
    at interpreter exit can crash (seen with the process pinned to one core)
    after the work is done, and would turn the result into a failure."""
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(code or 0)
