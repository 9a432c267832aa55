// The same keep-alive holder as PageCacheMixin, for pages of a page view.
PageCacheMixin {}
