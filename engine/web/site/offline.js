// Hands the site to its service worker (sw.js), which keeps it for play without a network and
// makes the page one a phone's browser offers to install on its home screen. Browsers run
// service workers only for a secure page: https, or the machine's own address (127.0.0.1,
// localhost); elsewhere the game still plays, online.
if ('serviceWorker' in navigator) {
  // After the page's own loading, so the two do not share the first download. Every start
  // asks for sw.js again (the browser alone may wait a day): a changed site comes in then, for
  // the start after. Offline the question fails, and the kept site plays on.
  window.addEventListener('load', async () => {
    try {
      const registration = await navigator.serviceWorker.register('sw.js');
      await registration.update();
    } catch (e) {
      if (navigator.onLine) console.warn(`frostline: no offline play (${e.message})`);
    }
  });
}
