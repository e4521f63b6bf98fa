// The board's first frame, as both start-up benchmarks time it: run in the page before its
// scripts (page.evaluateOnNewDocument(markBoardFrame)), it notes in window.__t when the first
// picture is put on the board's canvas (`put`) and the animation frame after it (`board`).
// Presents are seen at the canvas API, so the figure holds whatever the page's side becomes.
'use strict';

function markBoardFrame() {
  window.__t = window.__t || {};
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    if (this.canvas.id === 'board' && !window.__t.put) {
      window.__t.put = performance.now();
      requestAnimationFrame(() => { window.__t.board = performance.now(); });
    }
    return put.apply(this, arguments);
  };
}
module.exports = { markBoardFrame };
