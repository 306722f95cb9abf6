"""The desktop of the office that QUARVEL_UNO_PIPE names, for the python3-uno
comparison scripts beside the benchmarks."""
import os

import uno


def desktop():
    pipe = os.environ["QUARVEL_UNO_PIPE"]
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    return ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
