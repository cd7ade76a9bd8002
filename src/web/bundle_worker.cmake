# SPDX-License-Identifier: MIT
# Writes the worker's script: the module (MODULE) and the worker's own code (WORKER) inside
# one function, curvfit_worker, which the page defines with a script tag and starts as a
# worker from its source text. A page opened from file:// may start no worker from a file, but
# may from text it holds.
#   cmake -DMODULE=curvfit_web.js -DWORKER=worker.js -DOUTPUT=out/worker.js -P bundle_worker.cmake
file(READ ${MODULE} module)
file(READ ${WORKER} worker)
string(REGEX MATCH "^[^\n]*SPDX[^\n]*\n" licence "${worker}")
file(WRITE ${OUTPUT}.part "${licence}function curvfit_worker() {\n${module}\n${worker}\n}\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
