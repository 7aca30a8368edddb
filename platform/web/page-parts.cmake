# SPDX-License-Identifier: GPL-3.0-or-later
# The parts of the page's script, in the order the build joins them into
# one file that scripts/build-web.sh puts after the core's glue code: the
# one module the page loads (a second would cost the page a request more
# before its first picture). A part's top-level statements run as the page
# loads, so a part comes after every part whose names those statements
# use. The paths are from platform/web; the browser build joins them and
# the page's tests read them.
set(vk_page_parts
  access/keys-and-colours.js
  page/keys-paragraph.js
  page/portal-runs.js
  page/portal-table.js
  page/settings.js
  page/keys.js
  page/sound.js
  page/game-loop.js
  page/dialogs.js
  page/registration.js
  page/menu.js
  page/test-hook.js
  page/vindelkast.js)
